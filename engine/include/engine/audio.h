// Background music and sound effects, by file name through the file system (pack first).
// Without a sound device everything still answers and records what would play, silently;
// nothing here ever fails the program.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine
{

class Audio
{
public:
    static Audio& instance();

    // Opens the mixer once; false means there is no device and the audio stays silent.
    // Every other call opens it on first use, so calling this is optional.
    bool open();
    bool silent();
    // Frees every sound and closes the device; a later call opens it again.
    void shutdown();

    void preloadMusic(const std::string& name);
    // Replaces whatever music plays. loop = forever, else once.
    void playMusic(const std::string& name, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    void unloadMusic(const std::string& name);
    const std::string& currentMusic() const { return m_music; }
    bool musicLoops() const { return m_musicLoops; }
    bool musicPaused() const { return m_musicPaused; }
    // True from playMusic until stopMusic, the end of a single play, or a failed start.
    bool musicPlaying();

    void preloadEffect(const std::string& name);
    // Plays an effect once; answers its channel, or -1 when nothing could play.
    int playEffect(const std::string& name);
    void stopEffect(int channel);
    void pauseEffects();
    void resumeEffects();
    void unloadEffect(const std::string& name);

    // 0 .. 1.
    void setMusicVolume(float volume);
    void setEffectVolume(float volume);

    // What was asked for, also while silent: tests read these.
    int effectStarts() const { return m_effectStarts; }
    const std::string& lastEffect() const { return m_lastEffect; }
    int musicStarts() const { return m_musicStarts; }

    struct Clip;
    struct Track;

private:
    Audio();
    ~Audio();
    Track* track(const std::string& name);
    Clip* clip(const std::string& name);

    enum class Device
    {
        Unopened,
        Open,
        Missing
    };
    Device m_device = Device::Unopened;
    std::map<std::string, std::unique_ptr<Track>> m_tracks;
    std::map<std::string, std::unique_ptr<Clip>> m_clips;
    std::string m_music;
    bool m_musicLoops = false;
    bool m_musicPaused = false;
    bool m_musicOn = false;
    int m_effectStarts = 0;
    int m_musicStarts = 0;
    std::string m_lastEffect;
    int m_effectVolume = 128;
};

} // namespace engine
