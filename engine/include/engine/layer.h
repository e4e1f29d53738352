// A layer: a node that covers the design area, the base of screens and their parts. A colour layer
// also fills its content rectangle with a colour.
#pragma once

#include "engine/node.h"

namespace engine
{

class Layer : public Node
{
public:
    static Layer* make();
    bool init() override;
    std::string describe() const override;
};

class ColorLayer : public Layer
{
public:
    static ColorLayer* make(Color4 color);
    static ColorLayer* make(Color4 color, Size size);
    bool init() override;
    void drawSelf(Renderer& r, const Transform& world, uint8_t opacity, Color3 color) override;
    std::string describe() const override;
};

} // namespace engine
