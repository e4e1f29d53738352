// A nine-slice sprite: a frame cut by its cap insets into corners that keep their size, edges that
// stretch along one axis and a centre that stretches along both, drawn at the content size.
#pragma once

#include "engine/sprite.h"

namespace engine
{

class NineSlice : public Node
{
public:
    NineSlice();
    // insets: the stretchable centre of the frame in design units, x from the frame's left edge
    // and y from its top edge, as image editors measure. An empty rectangle takes the middle
    // third of each side.
    static NineSlice* withFrame(const std::string& frameName, Rect insets = {});
    static NineSlice* withFrame(SheetFrame* frame, Rect insets = {});

    void setFrame(SheetFrame* frame, Rect insets = {});
    SheetFrame* frame() const { return m_frame.get(); }
    const std::string& frameName() const;
    Rect insets() const { return m_insets; }
    // The frame's own size, which the content size starts at.
    Size naturalSize() const;

    void drawSelf(Renderer& r, const Transform& world, uint8_t opacity, Color3 color) override;
    std::string describe() const override;

private:
    Ptr<SheetFrame> m_frame;
    Rect m_insets;
};

} // namespace engine
