/*
 * Draws one frame of a sprite sheet as a textured quad, in full or cut down to a smaller
 * rectangle. The functions that start from a frame, file or texture end in withFrame, which
 * returns null for a missing frame instead of an empty sprite. setFrame ties the content size to
 * the untrimmed frame and drops an earlier cut, so setShownRect has to come after it. drawSelf
 * works from the frame, the cut and the flip flags.
 */
#include "engine/sprite.h"

#include "engine/log.h"
#include "engine/renderer.h"

namespace engine
{

Sprite::Sprite()
{
    setAnchor({0.5f, 0.5f});
}

Sprite* Sprite::make()
{
    auto* s = makeReleasedLater<Sprite>();
    s->init();
    return s;
}

bool Sprite::init()
{
    return true;
}

Sprite* Sprite::withFrame(const std::string& frameName)
{
    SheetFrame* f = FrameLibrary::instance().frame(frameName);
    return f ? withFrame(f) : nullptr;
}

Sprite* Sprite::withFrame(SheetFrame* frame)
{
    if (!frame) return nullptr;
    Sprite* s = make();
    s->setFrame(frame);
    return s;
}

Sprite* Sprite::withFile(const std::string& path)
{
    Texture* t = TextureStore::instance().load(path);
    if (!t) return nullptr;
    Sprite* s = withTexture(t);
    return s;
}

Sprite* Sprite::withTexture(Texture* texture)
{
    if (!texture) return nullptr;
    return withFrame(SheetFrame::make(texture));
}

void Sprite::setFrame(SheetFrame* frame)
{
    // Null is accepted here: drawSelf then leaves early.
    m_frame = frame;
    m_hasSubRect = false;
    m_subRect = {};
    setContentSize(frame ? frame->untrimmedSize() : Size{});
}

bool Sprite::setFrame(const std::string& frameName)
{
    SheetFrame* f = FrameLibrary::instance().frame(frameName);
    if (!f) return false;
    setFrame(f);
    return true;
}

const std::string& Sprite::frameName() const
{
    // The name is returned by reference, so the empty one needs storage that outlives the call.
    static const std::string none;
    return m_frame ? m_frame->name() : none;
}

void Sprite::setShownRect(Rect r)
{
    if (!m_frame) return;
    Size t = m_frame->trimmedSize();
    // Clamp to the trimmed rectangle.
    if (r.x < 0) r.width += r.x, r.x = 0;
    // The far edge stays put when a negative origin is cut off: y -10 with height 40 becomes y 0
    // with height 30.
    if (r.y < 0) r.height += r.y, r.y = 0;
    if (r.x + r.width > t.width) r.width = t.width - r.x;
    if (r.y + r.height > t.height) r.height = t.height - r.y;
    // A rectangle wholly past the edge has gone negative by now: x 120 in a width of 100 leaves
    // -20, which becomes empty.
    if (r.width < 0) r.width = 0;
    if (r.height < 0) r.height = 0;
    m_subRect = r;
    m_hasSubRect = true;
    setContentSize({r.width, r.height});
}

void Sprite::drawSelf(Renderer& r, const Transform& world, uint8_t opacity, Color3 color)
{
    if (!m_frame || !m_frame->texture()) return;
    Texture* tex = m_frame->texture();
    float ppu = tex->pixelsPerUnit();
    Rect px = m_frame->pixelRect();
    Size trim = m_frame->trimmedSize();
    Size orig = m_frame->untrimmedSize();
    Vec2 off = m_frame->offset();
    float x0, y0, w, h;
    Rect src;
    if (m_hasSubRect)
    {
        if (m_subRect.width <= 0 || m_subRect.height <= 0) return;
        x0 = 0;
        y0 = 0;
        w = m_subRect.width;
        h = m_subRect.height;
        // Pixel rows go down from the top of the trimmed rectangle.
        src = {px.x + m_subRect.x * ppu, px.y + (trim.height - m_subRect.y - m_subRect.height) * ppu, w * ppu,
               h * ppu};
    }
    else
    {
        // Trimmed art is placed by its centre inside the untrimmed box: widths 100 and 60 with
        // offset 5 give 50 + 5 - 30 = 25.
        x0 = orig.width / 2 + off.x - trim.width / 2;
        y0 = orig.height / 2 + off.y - trim.height / 2;
        w = trim.width;
        h = trim.height;
        src = px;
    }
    // Off-centre art must change sides as well as being mirrored: x0 25 with width 60 in a box of
    // 100 becomes 15.
    if (m_flipX) x0 = contentSize().width - x0 - w;
    if (m_flipY) y0 = contentSize().height - y0 - h;
    Vec2 c[4] = {world.apply({x0, y0}), world.apply({x0 + w, y0}), world.apply({x0 + w, y0 + h}),
                 world.apply({x0, y0 + h})};
    float tw = float(tex->pixelWidth()), th = float(tex->pixelHeight());
    float u0 = src.x / tw, u1 = (src.x + src.width) / tw, v0 = src.y / th, v1 = (src.y + src.height) / th;
    if (m_flipX) std::swap(u0, u1);
    if (m_flipY) std::swap(v0, v1);
    // v1 goes with the bottom corners, because texture rows run downwards while y0 is the lower
    // edge.
    Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    r.quad(tex, c, uv, {color.r, color.g, color.b, opacity}, m_blend);
}

std::string Sprite::describe() const
{
    if (m_frame && !m_frame->name().empty()) return "Sprite " + m_frame->name();
    if (m_frame && m_frame->texture()) return "Sprite " + m_frame->texture()->path();
    return "Sprite";
}

} // namespace engine
