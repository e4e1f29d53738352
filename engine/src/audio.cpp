/*
 * Plays music and sound effects through SDL_mixer, opening the device on first need. Files are
 * loaded by name and cached in m_tracks or m_clips, and a failed load is cached too, as an entry
 * with a null pointer. Without a sound device the play calls still keep the music state and the
 * start counters, so the game runs on silently. m_device decides whether the mixer may be called,
 * and shutdown() empties both caches and allows a new open().
 */
#include "engine/audio.h"

#include "engine/files.h"
#include "engine/log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>

namespace engine
{

// A decoded music stream reads its bytes lazily, so they stay here while it lives.
struct Audio::Track
{
    std::string bytes;
    Mix_Music* music = nullptr;
    // The stream is freed here before bytes is destroyed, because members go only after the
    // destructor body.
    ~Track()
    {
        if (music) Mix_FreeMusic(music);
    }
};

struct Audio::Clip
{
    Mix_Chunk* chunk = nullptr;
    ~Clip()
    {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

Audio& Audio::instance()
{
    static Audio audio;
    return audio;
}

Audio::Audio() = default;

Audio::~Audio()
{
    // At exit the video side may have shut SDL down already; then the mixer's memory goes with it.
    if (m_device == Device::Open && SDL_WasInit(SDL_INIT_AUDIO))
        shutdown();
    else
    {
        // Nulling the pointers keeps the Track and Clip destructors from calling a mixer that may
        // be gone.
        for (auto& [name, t] : m_tracks) t->music = nullptr;
        for (auto& [name, c] : m_clips) c->chunk = nullptr;
    }
}

bool Audio::open()
{
    if (m_device != Device::Unopened) return m_device == Device::Open;
    // Set before trying, so each failing return below leaves the device marked missing and later
    // calls do not retry until shutdown() resets it.
    m_device = Device::Missing;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        KV_WARN("no sound device (%s): playing silently", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0)
    {
        KV_WARN("no sound device (%s): playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // At most 16 effects sound at once; one more gets -1 from playEffect().
    Mix_AllocateChannels(16);
    m_device = Device::Open;
    KV_LOG("audio open");
    return true;
}

bool Audio::silent()
{
    return !open();
}

void Audio::shutdown()
{
    if (m_device == Device::Open)
    {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    // Music and chunks must be freed after playback is halted and before the mixer closes.
    m_tracks.clear();
    m_clips.clear();
    m_musicOn = false;
    m_musicPaused = false;
    if (m_device == Device::Open)
    {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m_device = Device::Unopened;
}

Audio::Track* Audio::track(const std::string& name)
{
    if (!open() || name.empty()) return nullptr;
    auto it = m_tracks.find(name);
    if (it != m_tracks.end()) return it->second->music ? it->second.get() : nullptr;
    auto t = std::make_unique<Track>();
    if (auto bytes = FileSystem::instance().read(name))
    {
        // The bytes move into the Track before loading, since the stream will point into them; the
        // Track is on the heap, so its address holds when the map takes it over.
        t->bytes = std::move(*bytes);
        SDL_RWops* rw = SDL_RWFromConstMem(t->bytes.data(), int(t->bytes.size()));
        // The 1 hands rw to the mixer, which closes it even when loading fails.
        t->music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (!t->music) KV_WARN("music %s does not decode: %s", name.c_str(), Mix_GetError());
    }
    else
        KV_WARN("music %s not found", name.c_str());
    // A failed name is remembered, so it is reported once rather than every time it is asked for.
    Track* out = t->music ? t.get() : nullptr;
    m_tracks[name] = std::move(t);
    return out;
}

Audio::Clip* Audio::clip(const std::string& name)
{
    if (!open() || name.empty()) return nullptr;
    auto it = m_clips.find(name);
    if (it != m_clips.end()) return it->second->chunk ? it->second.get() : nullptr;
    auto c = std::make_unique<Clip>();
    if (auto bytes = FileSystem::instance().read(name))
    {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        c->chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!c->chunk)
            KV_WARN("effect %s does not decode: %s", name.c_str(), Mix_GetError());
        else
            Mix_VolumeChunk(c->chunk, m_effectVolume);
    }
    else
        KV_WARN("effect %s not found", name.c_str());
    Clip* out = c->chunk ? c.get() : nullptr;
    m_clips[name] = std::move(c);
    return out;
}

void Audio::preloadMusic(const std::string& name)
{
    track(name);
}

void Audio::playMusic(const std::string& name, bool loop)
{
    m_music = name;
    m_musicLoops = loop;
    m_musicPaused = false;
    // Set even with no device, so musicPlaying() answers as if the music could be heard.
    m_musicOn = true;
    ++m_musicStarts;
    if (Track* t = track(name))
    {
        if (Mix_PlayMusic(t->music, loop ? -1 : 1) != 0)
        {
            KV_WARN("music %s does not play: %s", name.c_str(), Mix_GetError());
            m_musicOn = false;
        }
    }
    else if (open())
    {
        Mix_HaltMusic();
        m_musicOn = false;
    }
}

void Audio::stopMusic()
{
    if (m_device == Device::Open) Mix_HaltMusic();
    m_musicOn = false;
    m_musicPaused = false;
}

void Audio::pauseMusic()
{
    if (m_device == Device::Open) Mix_PauseMusic();
    m_musicPaused = m_musicOn;
}

void Audio::resumeMusic()
{
    if (m_device == Device::Open) Mix_ResumeMusic();
    m_musicPaused = false;
}

bool Audio::musicPlaying()
{
    if (!m_musicOn) return false;
    // A track played once is noticed to have ended only when somebody asks here; with no device it
    // counts as playing until stopMusic() or shutdown().
    if (m_device == Device::Open && !m_musicLoops && !m_musicPaused && !Mix_PlayingMusic()) m_musicOn = false;
    return m_musicOn;
}

void Audio::unloadMusic(const std::string& name)
{
    auto it = m_tracks.find(name);
    if (it == m_tracks.end()) return;
    if (name == m_music) stopMusic();
    m_tracks.erase(it);
}

void Audio::preloadEffect(const std::string& name)
{
    clip(name);
}

int Audio::playEffect(const std::string& name)
{
    ++m_effectStarts;
    m_lastEffect = name;
    Clip* c = clip(name);
    if (!c) return -1;
    int channel = Mix_PlayChannel(-1, c->chunk, 0);
    if (channel < 0) KV_LOG("effect %s dropped: %s", name.c_str(), Mix_GetError());
    return channel;
}

void Audio::stopEffect(int channel)
{
    // playEffect() returns -1 for a dropped effect, and the mixer takes -1 as all channels, so
    // passing it on would silence everything.
    if (m_device == Device::Open && channel >= 0) Mix_HaltChannel(channel);
}

void Audio::pauseEffects()
{
    if (m_device == Device::Open) Mix_Pause(-1);
}

void Audio::resumeEffects()
{
    if (m_device == Device::Open) Mix_Resume(-1);
}

void Audio::unloadEffect(const std::string& name)
{
    auto it = m_clips.find(name);
    if (it == m_clips.end()) return;
    // A chunk must not be freed while a channel still plays it.
    if (m_device == Device::Open && it->second->chunk)
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_GetChunk(ch) == it->second->chunk) Mix_HaltChannel(ch);
    m_clips.erase(it);
}

void Audio::setMusicVolume(float volume)
{
    // 0.5 becomes 64 of 128, and values outside 0 to 1 are clamped first.
    if (open()) Mix_VolumeMusic(int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void Audio::setEffectVolume(float volume)
{
    // Remembered in m_effectVolume, so that clips loaded later start at the same volume.
    m_effectVolume = int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
    for (auto& [name, c] : m_clips)
        if (c->chunk) Mix_VolumeChunk(c->chunk, m_effectVolume);
}

} // namespace engine
