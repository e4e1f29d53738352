/*
 * Renders small scenes through the Director and then checks the number of draw calls or reads
 * single pixels back. Nodes are hung on stage(), frames(1) draws them, and at() turns a design
 * position into a window pixel. A frame has to be run after each change, since counts and pixels
 * describe what was last drawn. The cases cover batching by texture, nested clips, inherited
 * opacity and colour, and one quad as wide as the screen.
 */
#include "EngineFixture.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

using namespace engine;

namespace
{
class Drawing : public EngineTest
{
};

// Draws its children inside a world rectangle, as a scroll view does.
class Clip : public Node
{
public:
    Rect area;
    // The clip must stay in force until the whole subtree is drawn, and each push needs its pop or
    // later nodes would be clipped too. area is passed on as it is, so the node's own position
    // does not move it.
    void drawTree(Renderer& r, const Transform& parentWorld, uint8_t opacity, Color3 color) override
    {
        r.pushClip(area);
        Node::drawTree(r, parentWorld, opacity, color);
        r.popClip();
    }
};

// Tests think in design units, while pixelAt wants window pixels. The fraction is cut off by the
// conversion to int.
Color4 at(float x, float y)
{
    float px, py;
    Director::instance().designToWindow(x, y, px, py);
    return Director::instance().pixelAt(int(px), int(py));
}
} // namespace

TEST_F(Drawing, QuadsOfOneTextureGoInOneCall)
{
    writeSolidPng("a.png", 4, 4, {255, 0, 0, 255});
    writeSolidPng("b.png", 4, 4, {0, 0, 255, 255});
    Scene* s = stage();
    for (int i = 0; i < 50; ++i)
    {
        Sprite* sp = Sprite::withFile("a.png");
        sp->setPosition({float(10 + i * 5), 100});
        s->addChild(sp);
    }
    frames(1);
    EXPECT_EQ(Director::instance().renderer().drawCalls(), 1u);
    // Alternating textures break the batch every time.
    for (int i = 0; i < 10; ++i) s->addChild(Sprite::withFile(i % 2 ? "a.png" : "b.png"));
    frames(1);
    // The fifty sprites still need one call. The ten new ones begin with b.png and then alternate,
    // so each changes the texture and adds a call: 1 + 10 = 11.
    EXPECT_EQ(Director::instance().renderer().drawCalls(), 11u);
}

TEST_F(Drawing, NestedClipsIntersect)
{
    Scene* s = stage();
    auto* outer = makeReleasedLater<Clip>();
    outer->area = {100, 100, 200, 200};
    auto* inner = makeReleasedLater<Clip>();
    inner->area = {200, 50, 200, 100}; // only 200..300 x 100..150 survives both
    s->addChild(outer);
    outer->addChild(inner);
    inner->addChild(ColorLayer::make({255, 255, 255, 255}));
    // Beside the clips, a layer drawn after them is not clipped.
    auto* after = ColorLayer::make({0, 255, 0, 255}, {20, 20});
    after->setPosition({700, 400});
    s->addChild(after);
    frames(1);
    EXPECT_EQ(at(250, 125), (Color4{255, 255, 255, 255}));
    // This point is inside the outer clip but left of the inner one. The next is beyond the inner
    // clip's limit of y 150, and the one after that is inside the inner clip but right of the
    // outer one.
    EXPECT_EQ(at(150, 125), (Color4{0, 0, 0, 255}));
    EXPECT_EQ(at(250, 175), (Color4{0, 0, 0, 255}));
    EXPECT_EQ(at(350, 125), (Color4{0, 0, 0, 255}));
    EXPECT_EQ(at(710, 410), (Color4{0, 255, 0, 255}));
}

TEST_F(Drawing, OpacityAndColourCascadeOnlyWhenAsked)
{
    writeSolidPng("w.png", 4, 4, {255, 255, 255, 255});
    Scene* s = stage();
    Node* group = Node::make();
    // With sharing off, a fully transparent red group must leave its child opaque and white.
    group->setOpacity(0);
    group->setColor({255, 0, 0});
    s->addChild(group);
    Sprite* sp = Sprite::withFile("w.png");
    sp->setScale(10);
    sp->setPosition({400, 225});
    group->addChild(sp);
    frames(1);
    EXPECT_EQ(at(400, 225), (Color4{255, 255, 255, 255}));
    group->shareOpacity(true);
    group->setOpacity(128);
    group->shareColor(true);
    frames(1);
    Color4 c = at(400, 225);
    // White taken through the group's red at opacity 128 over black gives about 128 in red and
    // nothing in green. The tolerance of 2 allows for rounding.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.g, 0);
}

TEST_F(Drawing, AScreenSizedFrameOfALargeSheetCoversEveryCorner)
{
    // Triangles this large once lost their far half in the software rasteriser.
    const char* assets = std::getenv("KV_ASSET_DIR");
    ASSERT_TRUE(assets);
    FileSystem::instance().addSearchPath(assets);
    ASSERT_TRUE(FrameLibrary::instance().addSheet("main.plist")) << "the built assets are needed";
    Sprite* sp = Sprite::withFrame("ui_form_back.png");
    ASSERT_TRUE(sp);
    Size d = Director::instance().designSize();
    // Anchored at its corner and scaled by width, the frame starts at the origin and spans the
    // full design width.
    sp->setAnchor(0, 0);
    sp->setScale(d.width / sp->contentSize().width);
    stage()->addChild(sp);
    // Magenta marks what was not drawn, so a sampled pixel that still has it reveals a gap.
    Director::instance().setClearColor({255, 0, 255, 255});
    frames(1);
    // The points lie on both sides of the diagonal x = y and at the centre, so a triangle missing
    // on either side of it would be noticed.
    for (Vec2 p : {Vec2(d.width * 0.8f, d.height * 0.2f), Vec2(d.width * 0.6f, d.height * 0.4f),
                   Vec2(d.width * 0.2f, d.height * 0.8f), Vec2(d.width * 0.5f, d.height * 0.5f)})
    {
        Color4 c = at(p.x, p.y);
        EXPECT_FALSE(c.r == 255 && c.g == 0 && c.b == 255) << "nothing drawn at " << p.x << "," << p.y;
    }
}
