// Pixel images of the asset build: SVG rendering, trimming of transparent borders and PNG output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetbuild
{

// Premultiplied ARGB, one 32-bit word a pixel, rows top to bottom.
struct Image
{
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

struct Rect
{
    int x = 0, y = 0, w = 0, h = 0;
};

// Renders an SVG document at its own width and height; false with one line of error text when the
// document does not parse or its size is unreasonable.
bool renderSvg(const std::string& svg, Image& out, std::string& error);

// The smallest rectangle holding every pixel that is not fully transparent, widened by a pixel where
// needed so that its centre lies on a whole pixel offset from the image's centre. A blank image
// gives a 2x2 rectangle at the centre.
Rect opaqueBounds(const Image& img);

void blit(const Image& src, const Rect& from, Image& dst, int x, int y);
bool writePng(const Image& img, const std::string& path, std::string& error);

} // namespace assetbuild
