/*
 * Draws a sheet frame stretched to the node's size as three by three quads, so that the corners
 * keep their size while the rest stretches. setFrame() stores the frame and its insets and takes
 * over the frame's size. drawSelf() works out the cuts at each draw, allowing for a border that
 * was trimmed off the frame. Target positions are measured from the bottom left in node units,
 * source cuts from the top left in pixels.
 */
#include "engine/nineslice.h"

#include "engine/renderer.h"

#include <algorithm>

namespace engine
{

NineSlice::NineSlice()
{
    setAnchor({0.5f, 0.5f});
}

NineSlice* NineSlice::withFrame(const std::string& frameName, Rect insets)
{
    SheetFrame* f = FrameLibrary::instance().frame(frameName);
    return f ? withFrame(f, insets) : nullptr;
}

NineSlice* NineSlice::withFrame(SheetFrame* frame, Rect insets)
{
    if (!frame) return nullptr;
    auto* n = makeReleasedLater<NineSlice>();
    n->init();
    n->setFrame(frame, insets);
    return n;
}

void NineSlice::setFrame(SheetFrame* frame, Rect insets)
{
    m_frame = frame;
    // Clearing the frame leaves the insets and the content size as they were.
    if (!frame) return;
    Size s = frame->untrimmedSize();
    // The insets describe the stretching centre, not the borders. An empty centre becomes the
    // middle third: a 90 by 60 frame gets {30, 20, 30, 20}.
    if (insets.width <= 0 || insets.height <= 0)
        insets = {s.width / 3, s.height / 3, s.width / 3, s.height / 3};
    m_insets = insets;
    setContentSize(s);
}

const std::string& NineSlice::frameName() const
{
    static const std::string none;
    return m_frame ? m_frame->name() : none;
}

Size NineSlice::naturalSize() const
{
    return m_frame ? m_frame->untrimmedSize() : Size{};
}

void NineSlice::drawSelf(Renderer& r, const Transform& world, uint8_t opacity, Color3 color)
{
    if (!m_frame || !m_frame->texture()) return;
    Texture* tex = m_frame->texture();
    float ppu = tex->pixelsPerUnit();
    Rect px = m_frame->pixelRect();
    Size trim = m_frame->trimmedSize();
    Size orig = m_frame->untrimmedSize();
    Vec2 off = m_frame->offset();
    // The trimmed image's place in the untrimmed frame (from the left and from the top).
    float trimLeft = orig.width / 2 + off.x - trim.width / 2;
    // The offset's y points up while this is measured down, hence the minus. A frame 100 high,
    // trimmed to 80 with an offset of 5, has 50 - 5 - 40 = 5 above the image and 15 below.
    float trimTop = orig.height / 2 - off.y - trim.height / 2;
    // Caps measured within the trimmed image.
    float left = std::clamp(m_insets.x - trimLeft, 0.0f, trim.width);
    // With 10 trimmed on the left, a trimmed width of 80 and a centre from 30 to 70, left is 20
    // and right is 80 - 60 = 20. The upper limit keeps the caps from overlapping.
    float right = std::clamp(trim.width - (m_insets.x + m_insets.width - trimLeft), 0.0f, trim.width - left);
    float top = std::clamp(m_insets.y - trimTop, 0.0f, trim.height);
    float bottom =
        std::clamp(trim.height - (m_insets.y + m_insets.height - trimTop), 0.0f, trim.height - top);

    Size cs = contentSize();
    // The trimmed-away border keeps its size; the trimmed image takes the rest.
    float dw = std::max(0.0f, cs.width - (orig.width - trim.width));
    float dh = std::max(0.0f, cs.height - (orig.height - trim.height));
    float dx0 = trimLeft;
    float dy0 = orig.height - trimTop - trim.height; // from the bottom
    // When the size is smaller than both caps, the caps shrink in proportion.
    float hl = left, hr = right, vt = top, vb = bottom;
    if (hl + hr > dw && hl + hr > 0)
    {
        // Caps of 20 and 20 in a width of 30 give k = 0.75 and become 15 each. The source cuts
        // stay the same, so the caps are squeezed, not cropped.
        float k = dw / (hl + hr);
        hl *= k;
        hr *= k;
    }
    if (vt + vb > dh && vt + vb > 0)
    {
        float k = dh / (vt + vb);
        vt *= k;
        vb *= k;
    }
    float xs[4] = {dx0, dx0 + hl, dx0 + dw - hr, dx0 + dw};
    float ys[4] = {dy0, dy0 + vb, dy0 + dh - vt, dy0 + dh};
    // Source columns (pixels, from the left) and rows (pixels, from the top).
    float us[4] = {px.x, px.x + left * ppu, px.x + (trim.width - right) * ppu, px.x + px.width};
    // Runs from the bottom row up to match ys, so the values fall and a source height is vs[j] -
    // vs[j + 1].
    float vs[4] = {px.y + px.height, px.y + px.height - bottom * ppu, px.y + top * ppu, px.y};
    Color4 c{color.r, color.g, color.b, opacity};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
        {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Vec2 q[4] = {world.apply({xs[i], ys[j]}), world.apply({xs[i + 1], ys[j]}),
                         world.apply({xs[i + 1], ys[j + 1]}), world.apply({xs[i], ys[j + 1]})};
            Rect src{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
            r.quad(tex, q, src, c);
        }
}

std::string NineSlice::describe() const
{
    return "NineSlice " + frameName();
}

} // namespace engine
