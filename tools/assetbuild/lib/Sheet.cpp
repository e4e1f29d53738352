/*
 * Packs trimmed frames into one sheet image and describes the result as a plist. Every frame is
 * first cut to its visible part, several sheet widths are then tried with stb_rect_pack, and the
 * layout with the least area is drawn. Each placed frame keeps its offset and full size, so that
 * whoever draws it can undo the trimming.
 */
#include "Sheet.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#include <algorithm>

namespace assetbuild
{

namespace
{
constexpr int kGap = 2; // pixels between frames, so that filtering never bleeds a neighbour in

// Escapes what matters between tags; quotes are left alone, so the result is not meant for
// attribute values.
std::string xmlText(const std::string& s)
{
    std::string out;
    for (char c : s)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

bool tryPack(const std::vector<Rect>& sizes, int width, int maxHeight, std::vector<stbrp_rect>& rects)
{
    // One node for each pixel of width, the number at which stb_rect_pack does not run out of
    // nodes.
    std::vector<stbrp_node> nodes(static_cast<size_t>(width));
    stbrp_context ctx;
    stbrp_init_target(&ctx, width, maxHeight, nodes.data(), static_cast<int>(nodes.size()));
    rects.assign(sizes.size(), {});
    for (size_t i = 0; i < sizes.size(); ++i)
    {
        rects[i].id = static_cast<int>(i);
        // The gap is added on the right and below only, so frames may touch the sheet's left and
        // top edges.
        rects[i].w = sizes[i].w + kGap;
        rects[i].h = sizes[i].h + kGap;
    }
    // The packer gives the rectangles back in their original order, so rects[i] still belongs to
    // sizes[i], as packSheet expects. The result is 1 only if all of them fit.
    return stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
}
} // namespace

bool packSheet(const std::vector<SheetFrame>& frames, int maxSide, Image& sheet,
               std::vector<PlacedFrame>& placed, std::string& error)
{
    std::vector<Rect> trims;
    long long area = 0;
    int widest = 1;
    for (auto& f : frames)
    {
        trims.push_back(opaqueBounds(f.image));
        area += static_cast<long long>(trims.back().w + kGap) * (trims.back().h + kGap);
        // The first width tried is this rounded up to a multiple of 64, and at least 64: 130 gives
        // 192.
        widest = std::max(widest, trims.back().w + kGap);
    }
    // Try widths from the narrowest that could hold the frames; keep the sheet with the least area.
    std::vector<stbrp_rect> best;
    // -1 means that no width has worked yet.
    long long bestArea = -1;
    int bestW = 0, bestH = 0;
    // Widths in steps of 64 pixels: sheets need not be powers of two, and a tighter one loads faster.
    for (int width = std::max(64, (widest + 63) / 64 * 64); width <= maxSide; width += 64)
    {
        // Even at full height this width has fewer pixels than the frames need, so packing is not
        // tried.
        if (static_cast<long long>(width) * maxSide < area) continue;
        std::vector<stbrp_rect> rects;
        if (!tryPack(trims, width, maxSide, rects)) continue;
        int height = 1;
        for (auto& r : rects) height = std::max(height, r.y + r.h);
        long long a = static_cast<long long>(width) * height;
        // On a tie the earlier, narrower sheet stays.
        if (bestArea < 0 || a < bestArea)
        {
            bestArea = a;
            best = rects;
            bestW = width;
            bestH = height;
        }
    }
    if (bestArea < 0)
    {
        error = "frames do not fit in a sheet of " + std::to_string(maxSide) + " pixels a side";
        return false;
    }
    sheet.w = bestW;
    sheet.h = bestH;
    // Starts fully transparent, which is what the gaps between frames remain.
    sheet.px.assign(static_cast<size_t>(bestW) * bestH, 0);
    placed.clear();
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const Rect& t = trims[i];
        const Image& img = frames[i].image;
        blit(img, t, sheet, best[i].x, best[i].y);
        PlacedFrame p;
        p.name = frames[i].name;
        p.inSheet = {best[i].x, best[i].y, t.w, t.h};
        // Offset of the trimmed centre from the full frame's centre. A frame 100 wide, trimmed to
        // x = 10 and w = 40, gives (20 + 40 - 100) / 2 = -20. opaqueBounds keeps the sum even, so
        // nothing is lost in halving.
        p.ox = (2 * t.x + t.w - img.w) / 2;
        // Negated because image rows run downwards while oy counts upwards: the same numbers in
        // height give 20.
        p.oy = -(2 * t.y + t.h - img.h) / 2;
        p.sw = img.w;
        p.sh = img.h;
        placed.push_back(p);
    }
    return true;
}

// Positions, offsets and sizes are in sheet pixels. The scale is written once for all frames, so
// they must share it.
std::string plistText(const std::vector<PlacedFrame>& placed, const std::string& imageName, int scale)
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                    "  <key>frames</key>\n  <dict>\n";
    auto num = [&](const char* key, int v)
    { s += std::string("      <key>") + key + "</key><integer>" + std::to_string(v) + "</integer>\n"; };
    for (auto& p : placed)
    {
        s += "    <key>" + xmlText(p.name) + "</key>\n    <dict>\n";
        num("x", p.inSheet.x);
        num("y", p.inSheet.y);
        num("w", p.inSheet.w);
        num("h", p.inSheet.h);
        num("ox", p.ox);
        num("oy", p.oy);
        num("sw", p.sw);
        num("sh", p.sh);
        s += "    </dict>\n";
    }
    s += "  </dict>\n  <key>meta</key>\n  <dict>\n    <key>image</key><string>" + xmlText(imageName) +
         "</string>\n    <key>scale</key><integer>" + std::to_string(scale) +
         "</integer>\n  </dict>\n</dict>\n</plist>\n";
    return s;
}

} // namespace assetbuild
