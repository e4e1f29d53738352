/*
 * Passes names on to the engine's audio and filters repeats by remembered state: the last music
 * with its loop flag, and each effect's last start time.
 */
#include "app/SoundMgr.h"

#include "app/Utility.h"
#include "engine/audio.h"

#include <string>

SoundMgr& SoundMgr::getSingleton()
{
    static SoundMgr* mgr = new SoundMgr;
    return *mgr;
}

void SoundMgr::init()
{
    engine::Audio& audio = engine::Audio::instance();
    for (int i = kFirstMusic; i <= kLastMusic; ++i) audio.preloadMusic(std::to_string(i) + ".mp3");
    for (int i = kFirstEffect; i <= kLastEffect; ++i)
    {
        std::string name = std::to_string(i) + ".mp3";
        audio.preloadEffect(name);
        m_lastStart.erase(name); // counts as never played
    }
}

void SoundMgr::playBackgroundMusic(const char* name, bool loop)
{
    if (!name) return;
    // Music started without looping is not skipped, so asking for it again restarts it.
    if (m_bLoop && m_strMusic == name) return;
    m_strMusic = name;
    m_bLoop = loop;
    engine::Audio::instance().playMusic(m_strMusic, loop);
}

void SoundMgr::playEffect(const char* name)
{
    if (!name) return;
    const int64_t now = vrm::getCurTime();
    auto it = m_lastStart.find(name);
    // Signed: a clock that went back holds the effect until it passes the last start again.
    if (it != m_lastStart.end() && now - it->second < kEffectSpacingMs) return;
    engine::Audio::instance().playEffect(name);
    // Held-back calls do not reach this line: requests at 1000, 1150 and 1250 ms sound at 1000 and
    // 1250.
    m_lastStart[name] = now;
}
