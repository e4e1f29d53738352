/*
 * Checks when SoundMgr starts a sound anew and when it leaves matters as they are. The tests send
 * a series of requests through the singleton and compare the start counters of engine::Audio
 * before and after. The counters and the clock are shared by the whole process, so results are
 * differences, not absolute counts. Tests that move the clock hand it back at the end.
 */
#include "app/SoundMgr.h"
#include "common/TempDir.h"
#include "engine/audio.h"
#include "engine/clock.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace
{
int musicStarts()
{
    return engine::Audio::instance().musicStarts();
}
int effectStarts()
{
    return engine::Audio::instance().effectStarts();
}
// The cases add their offsets to this base, so even the one at -5000 ms stays a positive time.
constexpr int64_t kStart = 1'700'000'000'000;
} // namespace

TEST(Sound, LoopingMusicThatAlreadyPlaysIsNotRestarted)
{
    TempDir dir;
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, bool>> asks;
        int starts;
    };
    // Each case starts from music that does not loop, so nothing carries over.
    const Case cases[] = {
        {"same looping twice", {{"1.mp3", true}, {"1.mp3", true}}, 1},
        {"looping, then the same once", {{"1.mp3", true}, {"1.mp3", false}}, 1},
        {"once, twice", {{"1.mp3", false}, {"1.mp3", false}}, 2},
        {"once, then looping twice", {{"2.mp3", false}, {"2.mp3", true}, {"2.mp3", true}}, 2},
        {"another looping music", {{"1.mp3", true}, {"2.mp3", true}, {"1.mp3", true}}, 3},
    };
    SoundMgr& sound = SoundMgr::getSingleton();
    for (const Case& c : cases)
    {
        sound.playBackgroundMusic("reset.mp3", false);
        // Taken after the reset, so the start of reset.mp3 is not counted.
        int before = musicStarts();
        for (auto& [name, loop] : c.asks) sound.playBackgroundMusic(name, loop);
        // In "once, then looping twice" the first ask starts 2.mp3, the second starts it again
        // because the playing music does not loop, and the third changes nothing: 2 starts.
        EXPECT_EQ(musicStarts() - before, c.starts) << c.what;
        EXPECT_EQ(engine::Audio::instance().currentMusic(), c.asks.back().first) << c.what;
    }
    // A null name must leave the music alone; the last case ended on 1.mp3.
    sound.playBackgroundMusic(nullptr, true);
    EXPECT_EQ(sound.currentMusic(), "1.mp3");
}

TEST(Sound, AnEffectDoesNotRestartWithinItsSpacing)
{
    TempDir dir;
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, int64_t>> asks; // file, ms after the start
        int plays;
    };
    const Case cases[] = {
        {"150 ms apart", {{"9.mp3", 0}, {"9.mp3", 150}}, 1},
        {"200 ms apart", {{"9.mp3", 0}, {"9.mp3", 200}}, 2},
        {"two files", {{"9.mp3", 0}, {"10.mp3", 10}}, 2},
        {"held, then free again", {{"9.mp3", 0}, {"9.mp3", 199}, {"9.mp3", 201}}, 2},
        {"the clock went back", {{"9.mp3", 0}, {"9.mp3", -5000}}, 1},
    };
    SoundMgr& sound = SoundMgr::getSingleton();
    int64_t base = kStart;
    for (const Case& c : cases)
    {
        base += 100'000; // far from the case before
        int before = effectStarts();
        for (auto& [name, at] : c.asks)
        {
            // Spacing runs from the last start, not the last ask: with asks at 0, 199 and 201 the
            // third plays, although it comes 2 ms after the refused one.
            engine::setClock(base + at);
            sound.playEffect(name);
        }
        EXPECT_EQ(effectStarts() - before, c.plays) << c.what;
    }
    // Without this, later tests in the same process would run on a frozen clock.
    engine::useRealClock();
}

TEST(Sound, EveryFileIsPreloadedAndAFreshEffectPlaysAtOnce)
{
    TempDir dir;         // no sound files at all: everything still answers, silently
    engine::setClock(5); // even at the very start of the clock
    SoundMgr& sound = SoundMgr::getSingleton();
    sound.init();
    int before = effectStarts();
    // At time 5 a file that has not played yet must not look as if it had played at time 0, which
    // would be within the spacing.
    sound.playEffect("7.mp3");
    sound.playEffect("btn.mp3");
    EXPECT_EQ(effectStarts() - before, 2);
    EXPECT_EQ(engine::Audio::instance().lastEffect(), "btn.mp3");
    sound.playEffect(nullptr);
    EXPECT_EQ(effectStarts() - before, 2);
    engine::useRealClock();
}
