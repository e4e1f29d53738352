// A sprite shows one sprite frame (or a part of a texture), tinted by its colour and opacity, with
// its content size the frame's untrimmed size so that trimmed art keeps its place.
#pragma once

#include "engine/node.h"
#include "engine/sheetframe.h"

namespace engine
{

enum class Blend
{
    Alpha,
    Additive,
};

class Sprite : public Node
{
public:
    Sprite();
    static Sprite* make();
    // Null (with a warning) when the frame does not exist.
    static Sprite* withFrame(const std::string& frameName);
    static Sprite* withFrame(SheetFrame* frame);
    // A loose image file through the texture cache; null when it cannot be read.
    static Sprite* withFile(const std::string& path);
    static Sprite* withTexture(Texture* texture);

    bool init() override;
    void setFrame(SheetFrame* frame);
    bool setFrame(const std::string& frameName);
    SheetFrame* frame() const { return m_frame.get(); }
    // The frame's name, empty for a sprite of a plain texture.
    const std::string& frameName() const;
    Texture* texture() const { return m_frame ? m_frame->texture() : nullptr; }

    // Shows only part of the frame's trimmed rectangle, in design units from its lower left; the
    // content size follows.
    void setShownRect(Rect rectInUnits);
    Rect shownRect() const { return m_subRect; }

    void setMirrorX(bool flip) { m_flipX = flip; }
    void setMirrorY(bool flip) { m_flipY = flip; }
    bool mirroredX() const { return m_flipX; }
    bool mirroredY() const { return m_flipY; }
    void setBlend(Blend b) { m_blend = b; }
    Blend blend() const { return m_blend; }

    void drawSelf(Renderer& r, const Transform& world, uint8_t opacity, Color3 color) override;
    std::string describe() const override;

private:
    Ptr<SheetFrame> m_frame;
    Rect m_subRect; // design units within the trimmed rectangle; empty: all of it
    bool m_hasSubRect = false;
    bool m_flipX = false, m_flipY = false;
    Blend m_blend = Blend::Alpha;
};

} // namespace engine
