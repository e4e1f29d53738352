// One run of the asset build: reads the sources folder, renders and packs the art, synthesises the
// sounds, writes the resource pack and copies the font, redoing only outputs whose inputs changed.
#pragma once

#include <string>

namespace assetbuild
{

struct BuildOptions
{
    std::string source;  // the assets folder
    std::string out;     // where the runtime files go
    std::string font;    // the TrueType font copied as font.ttf
    std::string contact; // optional: a PNG showing every frame, for looking at the art
    int jobs = 3;
    bool force = false; // ignore the record of earlier builds
    bool quiet = false;
};

// Returns 0 when every output is up to date; otherwise prints one line naming the first bad source
// to stderr and returns 1.
int runBuild(const BuildOptions& opt);

} // namespace assetbuild
