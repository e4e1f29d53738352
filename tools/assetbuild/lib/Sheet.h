// Packs trimmed frames into one sheet image and writes the property list that cuts it back into
// named frames (rectangle in the sheet, offset of the trimmed centre with y up, untrimmed size).
#pragma once

#include "Image.h"

#include <string>
#include <vector>

namespace assetbuild
{

struct SheetFrame
{
    std::string name;
    Image image; // untrimmed
};

struct PlacedFrame
{
    std::string name;
    Rect inSheet;       // trimmed rectangle in the sheet
    int ox = 0, oy = 0; // trimmed centre minus untrimmed centre, y up
    int sw = 0, sh = 0;
};

// Packs the frames (kept in their order in the property list) into the smallest sheet up to
// maxSide pixels a side; false with an error when they do not fit.
bool packSheet(const std::vector<SheetFrame>& frames, int maxSide, Image& sheet,
               std::vector<PlacedFrame>& placed, std::string& error);

std::string plistText(const std::vector<PlacedFrame>& placed, const std::string& imageName, int scale);

} // namespace assetbuild
