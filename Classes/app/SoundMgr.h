// The one place through which the game plays music and sound effects by numbered file: it
// preloads them, does not restart looping music that already plays, and keeps one effect from
// starting again within a short spell so that a burst of hits sounds once.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class SoundMgr
{
public:
    // Music files "1.mp3".."6.mp3", effects "7.mp3".."18.mp3".
    static constexpr int kFirstMusic = 1;
    static constexpr int kLastMusic = 6;
    static constexpr int kFirstEffect = 7;
    static constexpr int kLastEffect = 18;
    // An effect does not start again sooner than this after its last start.
    static constexpr int64_t kEffectSpacingMs = 200;

    static SoundMgr& getSingleton();

    // Preloads every numbered file.
    void init();
    // Plays music; the looping music that already plays is left alone.
    void playBackgroundMusic(const char* name, bool loop);
    // Plays an effect once unless the same file started less than the spacing ago.
    void playEffect(const char* name);

    const std::string& currentMusic() const { return m_strMusic; }
    bool musicLoops() const { return m_bLoop; }

private:
    SoundMgr() = default;

    std::map<std::string, int64_t> m_lastStart; // ms; a file not in it plays at once
    std::string m_strMusic;
    bool m_bLoop = false;
};
