/*
 * Runs the shared audio object through music and effects, once where no device can be opened and
 * once on a working one. The sound files are built in memory by toneWav and written to a temporary
 * folder. Since the object outlives each test, both end by shutting it down.
 */
#include "common/TempDir.h"
#include "engine/audio.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace
{
// A short mono 16-bit tone, enough for the mixer to decode and play.
std::string toneWav()
{
    // 2205 samples at 22050 a second last a tenth of a second and take 4410 bytes.
    const uint32_t rate = 22050, samples = 2205;
    std::string data;
    for (uint32_t i = 0; i < samples; ++i)
    {
        // The sign flips every 25 samples, so a full wave takes 50 and the tone is 22050 / 50 =
        // 441 Hz.
        int16_t v = int16_t((i / 25 % 2) ? 8000 : -8000);
        data.append(reinterpret_cast<const char*>(&v), 2);
    }
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows it: 36 bytes of headers plus the data, here 4446. The
    // format block says PCM, one channel and 2 bytes a sample, hence rate x 2 bytes a second.
    return "RIFF" + u32(36 + uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
           u32(rate * 2) + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) + data;
}

engine::Audio& audio()
{
    return engine::Audio::instance();
}
} // namespace

TEST(Audio, WithoutADeviceEverythingAnswersSilently)
{
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    TempDir dir;
    dir.write("1.wav", toneWav());
    EXPECT_FALSE(audio().open());
    audio().preloadMusic("1.wav");
    audio().playMusic("1.wav", true);
    // The music's name is remembered although nothing can sound.
    EXPECT_EQ(audio().currentMusic(), "1.wav");
    audio().pauseMusic();
    EXPECT_TRUE(audio().musicPaused());
    audio().resumeMusic();
    EXPECT_EQ(audio().playEffect("1.wav"), -1);
    // A start is counted even when the effect fails with -1.
    EXPECT_EQ(audio().effectStarts(), 1);
    audio().unloadEffect("1.wav");
    audio().unloadMusic("1.wav");
    audio().shutdown();
}

TEST(Audio, PlaysPausesAndUnloadsOnADevice)
{
    TempDir dir;
    dir.write("7.wav", toneWav());
    dir.write("2.wav", toneWav());
    // The header claims far more bytes than the file holds and stops before the format's values.
    dir.write("broken.wav", "RIFF\xff\xff\xff\x7fWAVEfmt ");
    ASSERT_TRUE(audio().open()) << "the tests run with the dummy audio driver";

    audio().preloadEffect("7.wav");
    EXPECT_GE(audio().playEffect("7.wav"), 0);
    EXPECT_EQ(audio().playEffect("missing.wav"), -1);
    EXPECT_EQ(audio().playEffect("broken.wav"), -1);
    // All three requests count, including the missing and the broken file.
    EXPECT_EQ(audio().effectStarts(), 3);
    EXPECT_EQ(audio().lastEffect(), "broken.wav");
    audio().unloadEffect("7.wav"); // while it may still play

    audio().playMusic("2.wav", true);
    EXPECT_TRUE(audio().musicPlaying());
    audio().pauseMusic();
    EXPECT_TRUE(audio().musicPaused());
    audio().resumeMusic();
    EXPECT_FALSE(audio().musicPaused());
    audio().playMusic("missing.wav", true); // replaces the music with nothing
    EXPECT_FALSE(audio().musicPlaying());
    audio().playMusic("2.wav", false);
    audio().unloadMusic("2.wav"); // the playing one
    EXPECT_FALSE(audio().musicPlaying());
    audio().shutdown();
}
