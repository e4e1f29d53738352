// Sound from note lists: plucked strings, bells, drums, gongs, flutes, tones and filtered noise,
// mixed in stereo, wrapped round for seamless loops, normalised below full scale and encoded as MP3.
#pragma once

#include <string>
#include <vector>

namespace assetbuild
{

constexpr int kSampleRate = 44100;

struct Pcm
{
    std::vector<float> left, right;
    float peak() const;
};

// Renders a note list (see docs/assets.md); false with "line N: what" on a bad line.
bool synthesise(const std::string& text, Pcm& out, std::string& error);

// MP3 at the given bit rate (kbit/s), with the encoder's info frame for gapless playback.
bool encodeMp3(const Pcm& pcm, int kbps, std::string& out, std::string& error);

} // namespace assetbuild
