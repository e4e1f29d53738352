/*
 * Builds the full-screen nodes: scenes, layers and layers filled with one color. Their init takes
 * the director's design size as it is at that moment, so it has to be set before they are made.
 */
#include "engine/scene.h"

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/renderer.h"

namespace engine
{

Scene* Scene::make()
{
    auto* s = makeReleasedLater<Scene>();
    s->init();
    return s;
}

bool Scene::init()
{
    setContentSize(Director::instance().designSize());
    return true;
}

std::string Scene::describe() const
{
    return "Scene";
}

Layer* Layer::make()
{
    auto* l = makeReleasedLater<Layer>();
    l->init();
    return l;
}

bool Layer::init()
{
    setContentSize(Director::instance().designSize());
    return true;
}

std::string Layer::describe() const
{
    return "Layer";
}

ColorLayer* ColorLayer::make(Color4 color)
{
    return make(color, Director::instance().designSize());
}

ColorLayer* ColorLayer::make(Color4 color, Size size)
{
    auto* l = makeReleasedLater<ColorLayer>();
    l->init();
    // Must follow init, which sets the design size and would overwrite a size given earlier.
    l->setContentSize(size);
    // The color is split into the node's tint and opacity, so drawSelf paints with the values it
    // is handed and needs no color field of its own.
    l->setColor({color.r, color.g, color.b});
    l->setOpacity(color.a);
    return l;
}

bool ColorLayer::init()
{
    return Layer::init();
}

void ColorLayer::drawSelf(Renderer& r, const Transform& world, uint8_t opacity, Color3 color)
{
    Size s = contentSize();
    Vec2 c[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                 world.apply({0, s.height})};
    r.fill(c, {color.r, color.g, color.b, opacity});
}

std::string ColorLayer::describe() const
{
    return "ColorLayer";
}

} // namespace engine
