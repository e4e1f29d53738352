// Draws one scene with every kind of node the engine has and saves it for people to look at;
// a few pixels are checked so that a blank or misplaced picture fails.
#include "EngineFixture.h"
#include "engine/action.h"
#include "engine/batch.h"
#include "engine/layer.h"
#include "engine/nineslice.h"
#include "engine/particles.h"
#include "engine/progresssprite.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

#include <filesystem>

using namespace engine;

namespace
{
// Supplies the art, sheets, model and emitter settings as files in the fixture's directory;
// writeArt has to run before anything is loaded by name.
class Screenshot : public EngineTest
{
protected:
    // A 64 x 64 sheet of four 32 x 32 frames: red, green, blue and a framed panel.
    void writeArt()
    {
        // Flat colours with hard edges let the test compare pixels exactly. On screen two pixels
        // of art make one unit, so a 32-pixel frame is 16 units wide and the panel's 6-pixel edge
        // is the 3-unit border of the nine-slice.
        writePng("art.png", 64, 64,
                 [](int x, int y) -> SDL_Color
                 {
                     int fx = x % 32, fy = y % 32;
                     bool border = fx < 4 || fy < 4 || fx >= 28 || fy >= 28;
                     if (x < 32 && y < 32)
                         return border ? SDL_Color{255, 255, 255, 255} : SDL_Color{220, 40, 40, 255};
                     if (x >= 32 && y < 32)
                     {
                         int dx = fx - 16, dy = fy - 16;
                         // 196 is 14 squared: opaque inside a disc of radius 14 and fully
                         // transparent outside it, so the middle of a green sprite is a solid
                         // colour to sample.
                         return dx * dx + dy * dy < 196 ? SDL_Color{40, 200, 60, 255} : SDL_Color{0, 0, 0, 0};
                     }
                     if (x < 32) return SDL_Color{50, 80, 230, 255};
                     return fx < 6 || fy < 6 || fx >= 26 || fy >= 26 ? SDL_Color{240, 200, 40, 255}
                                                                     : SDL_Color{60, 50, 40, 255};
                 });
        dir.write("art.plist", sheetText("art.png", {{"red.png", 0, 0, 32, 32},
                                                     {"green.png", 32, 0, 32, 32},
                                                     {"blue.png", 0, 32, 32, 32},
                                                     {"panel.png", 32, 32, 32, 32}}));
        // A model: a torso with a head and an arm, waving.
        writePng("hero.png", 48, 16,
                 [](int x, int) -> SDL_Color
                 {
                     if (x < 16) return {150, 90, 50, 255};
                     if (x < 32) return {250, 210, 170, 255};
                     return {120, 120, 200, 255};
                 });
        dir.write("hero.plist", sheetText("hero.png", {{"hero_torso.png", 0, 0, 16, 16},
                                                       {"hero_head.png", 16, 0, 16, 16},
                                                       {"hero_arm.png", 32, 0, 16, 16}}));
        // The arm swings to -60 degrees by frame 15 and is back at 0 by frame 30, so the loop
        // joins without a jump.
        dir.write("hero.xml", R"(<skeleton frameRate="30">
  <bone name="torso" frame="hero_torso.png"/>
  <bone name="head" parent="torso" frame="hero_head.png" y="8" z="1"/>
  <bone name="arm" parent="torso" frame="hero_arm.png" x="6" y="1" z="2"/>
  <animation name="wave" frames="30" loop="1">
    <track bone="arm"><key frame="0" rotation="0"/><key frame="15" rotation="-60"/><key frame="30" rotation="0"/></track>
  </animation>
</skeleton>)");
        // The texture is the name of a frame in art.plist, not of a file written here, so that
        // sheet must be added before the emitter is loaded.
        dir.write("spark.plist", R"(<plist><dict>
  <key>texture</key><string>green.png</string>
  <key>maxParticles</key><integer>60</integer>
  <key>life</key><real>1.5</real>
  <key>angle</key><real>90</real><key>angleVariance</key><real>30</real>
  <key>speed</key><real>40</real>
  <key>startSize</key><real>10</real><key>endSize</key><real>2</real>
  <key>endColorAlpha</key><real>0.2</real>
</dict></plist>)");
    }
};

// Reads the colour under a point given in design units, so the checks can use the same coordinates
// as the nodes. The casts cut down to a whole pixel, so choose points inside a flat patch and not
// on an edge.
Color4 at(float x, float y)
{
    float px, py;
    Director::instance().designToWindow(x, y, px, py);
    return Director::instance().pixelAt(int(px), int(py));
}
} // namespace

TEST_F(Screenshot, EveryKindOfNode)
{
    writeArt();
    // Stops the test on failure, because the withFrame calls below depend on the frames of this
    // sheet.
    ASSERT_TRUE(FrameLibrary::instance().addSheet("art.plist"));
    ASSERT_TRUE(SkeletonLibrary::instance().registerModel("hero"));
    Scene* scene = stage();
    // Added first, so among children of equal z it is drawn first and lies behind the rest. Its
    // colour is what the checks expect wherever nothing covers it.
    scene->addChild(ColorLayer::make({30, 40, 60, 255}));

    Sprite* red = Sprite::withFrame("red.png");
    red->setPosition({60, 390});
    // Doubled, the 16-unit frame spans x 44 to 76 and its white border is 4 units wide, so the
    // check at 44.5 lands in the border.
    red->setScale(2);
    scene->addChild(red);

    Sprite* turned = Sprite::withFrame("blue.png");
    turned->setPosition({150, 390});
    turned->setRotation(30);
    turned->setOpacity(160);
    scene->addChild(turned);

    // Takes the texture of the red sprite, the sheet image that also holds green.png, so both
    // kinds of sprite added below can share the batch.
    QuadBatch* batch = QuadBatch::make(red->texture());
    scene->addChild(batch);
    for (int i = 0; i < 6; ++i)
    {
        Sprite* s = Sprite::withFrame(i % 2 ? "green.png" : "red.png");
        s->setPosition({230.0f + 30 * i, 390});
        batch->addSprite(s);
    }

    // The middle part starts at 3 and is 10 long, which leaves 3 of the 16 units for the far
    // border.
    NineSlice* panel = NineSlice::withFrame("panel.png", {3, 3, 10, 10});
    panel->setContentSize({200, 80});
    panel->setAnchor({0, 0});
    panel->setPosition({20, 220});
    scene->addChild(panel);

    // The 180-unit box runs from x 30 to 210, centred on a panel that runs from 20 to 220. It
    // starts at y 240, so the check at (210, 230) reads bare panel.
    Label* title = Label::make("天下大势，分久必合", 16, {180, 0}, HAlign::Center);
    title->setAnchor({0, 0});
    title->setPosition({30, 240});
    title->setColor({255, 230, 150});
    scene->addChild(title);

    ProgressSprite* radial = ProgressSprite::make(Sprite::withFrame("blue.png"));
    // 70 % of a turn is 252 degrees. The sample up and to the right lies at 45 degrees, inside the
    // sweep; the one up and to the left lies at 315, outside it.
    radial->setPercent(70);
    radial->setScale(3);
    radial->setPosition({300, 260});
    scene->addChild(radial);

    ProgressSprite* bar = ProgressSprite::make(Sprite::withFrame("red.png"));
    bar->setKind(ProgressSprite::Kind::Bar);
    // Fills from the left edge along x alone. Tripled, the sprite spans 396 to 444 and half of it
    // ends at 420, so 408 shows red and 432 shows the layer.
    bar->setOrigin({0, 0});
    bar->setGrowAxes({1, 0});
    bar->setPercent(50);
    bar->setScale(3);
    bar->setPosition({420, 260});
    scene->addChild(bar);

    ParticleEmitter* sparks = ParticleEmitter::fromFile("spark.plist");
    ASSERT_NE(sparks, nullptr);
    sparks->setPosition({560, 200});
    scene->addChild(sparks);

    Skeleton* hero = Skeleton::make("hero");
    ASSERT_NE(hero, nullptr);
    hero->setPosition({680, 240});
    hero->setScale(3);
    // At 30 frames a second, the half second stepped below brings the arm to about frame 15, so
    // the picture catches it fully raised from rest.
    hero->play(0);
    scene->addChild(hero);

    Sprite* mover = Sprite::withFrame("green.png");
    mover->setPosition({100, 100});
    scene->addChild(mover);
    // 30 steps of 1/60 s cover half of the move: 100 + 400 / 2 = 300.
    mover->perform(act::moveBy(1, {400, 0}));

    Label* note = Label::make("节点\t齐全 all kinds of nodes", 12);
    note->setAnchor({0, 0});
    note->setPosition({20, 20});
    scene->addChild(note);

    frames(30, 1.0 / 60);
    EXPECT_EQ(softAssertCount(), 0);

    // The red sprite's middle, its white border, the layer behind, the batch's second (green) one.
    EXPECT_EQ(at(60, 390), (Color4{220, 40, 40, 255}));
    EXPECT_EQ(at(60 - 15.5f, 390), (Color4{255, 255, 255, 255}));
    EXPECT_EQ(at(400, 440), (Color4{30, 40, 60, 255}));
    EXPECT_EQ(at(260, 390), (Color4{40, 200, 60, 255}));
    // The bar shows its left half only.
    EXPECT_EQ(at(420 - 12, 260), (Color4{220, 40, 40, 255}));
    EXPECT_EQ(at(420 + 12, 260), (Color4{30, 40, 60, 255}));
    // The radial timer sweeps clockwise from twelve: 70 % leaves the upper left uncovered.
    EXPECT_EQ(at(300 + 10, 260 + 10), (Color4{50, 80, 230, 255}));
    EXPECT_EQ(at(300 - 10, 260 + 10), (Color4{30, 40, 60, 255}));
    // The nine-slice keeps a 3-unit border at any size; its centre is the dark fill.
    EXPECT_EQ(at(21, 260), (Color4{240, 200, 40, 255}));
    EXPECT_EQ(at(120, 300 - 1), (Color4{240, 200, 40, 255}));
    EXPECT_EQ(at(210, 230), (Color4{60, 50, 40, 255}));
    // Half a second of the one-second move.
    EXPECT_NEAR(mover->x(), 300, 1);
    EXPECT_GT(sparks->liveCount(), 0u);

    // getenv gives null when the variable is not set; the picture then goes to the fixture's own
    // directory. A folder that already exists is no error for create_directories.
    const char* out = std::getenv("KV_SCREEN_DIR");
    std::string folder = out ? out : dir.path();
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(Director::instance().saveScreenshot(folder + "/engine_all_nodes.png"));
}
