/*
 * Runs ImgMgr against small pictures and sheets written for each test, then once against the built
 * assets of the game. A table row ties a group name to a sheet, a picture and a pixel format; a
 * group is loaded at once with addSpriteFrames, or queued with addAsyncImg and brought in by
 * onIdle_Load ticks after startAsyncLoad. Manager, frame library and texture store are singletons,
 * so a load shows in shared state, including the default pixel format it leaves behind.
 */
#include "app/QNCrypt.h"
#include "engine/EngineFixture.h"
#include "engine/batch.h"
#include "engine/sprite.h"
#include "quorin/ImgMgr.h"

#include <cstdlib>

using engine::PixelFormat;
using quorin::ImgMgr;

namespace
{
class ImgGroups : public EngineTest
{
protected:
    // Two sheets, a plain picture, a damaged sheet and a group whose picture is missing.
    void SetUp() override
    {
        EngineTest::SetUp();
        writeSolidPng("a.png", 64, 32, {255, 0, 0, 255});
        dir.write("a.plist", sheetText("a.png", {{"a_one.png", 0, 0, 32, 32}, {"a_two.png", 32, 0, 32, 32}}));
        writeSolidPng("b.png", 32, 32, {0, 255, 0, 255});
        dir.write("b.plist", sheetText("b.png", {{"b_one.png", 0, 0, 32, 32}, {"plain", 0, 0, 16, 16}}));
        writeSolidPng("plain.png", 20, 10, {0, 0, 255, 255});
        writeSolidPng("bad.png", 16, 16, {9, 9, 9, 255});
        dir.write("bad.plist", "<plist><dict><key>frames</key><dict><key>x");
        // The rows cover the special cases: a name that comes twice with different files, groups
        // with no sheet, a format in capitals, and a frame of b.plist that has the same name as
        // the group plain.
        dir.write("imgmgr.csv", "imgname,plistname,imgfile,format\n"
                                "a,a.plist,a.png,rgba4444\n"
                                "b,b.plist,b.png,rgb565\n"
                                "plain,,plain.png,rgb888\n"
                                "bad,bad.plist,bad.png,pvrtc4\n"
                                "gone,gone.plist,gone.png,rgba8888\n"
                                "upper,,plain.png,RGBA4444\n"
                                "a,b.plist,b.png,rgb565\n");
        mgr().load("imgmgr.csv");
    }
    static ImgMgr& mgr() { return ImgMgr::getSingleton(); }
    static bool hasFrame(const char* name) { return engine::FrameLibrary::instance().has(name); }
    static engine::TextureStore& textures() { return engine::TextureStore::instance(); }
};
} // namespace

TEST_F(ImgGroups, TableRowsKeepTheFirstOfANameAndExactFormatNames)
{
    struct Case
    {
        const char* name;
        const char* plist;
        PixelFormat format;
    };
    const Case cases[] = {
        {"a", "a.plist", PixelFormat::Rgba4444}, {"b", "b.plist", PixelFormat::Rgb565},
        {"plain", "", PixelFormat::Rgb888},      {"bad", "bad.plist", PixelFormat::Compressed4},
        {"upper", "", PixelFormat::Rgba8888},
    };
    // Seven data rows give six groups, as the second a is dropped; its b.plist would show in the
    // first case below if the later row won. The capitals of upper match no format name, so that
    // group gets Rgba8888.
    EXPECT_EQ(mgr().groupCount(), 6u);
    for (const Case& c : cases)
    {
        const ImgMgr::_ImgInfo* g = mgr().group(c.name);
        ASSERT_NE(g, nullptr) << c.name;
        EXPECT_EQ(g->plist, c.plist) << c.name;
        EXPECT_EQ(g->format, c.format) << c.name;
    }
    EXPECT_EQ(mgr().group("nope"), nullptr);
}

TEST_F(ImgGroups, OnDemandGroupsLoadAndUnload)
{
    mgr().addSpriteFrames("a");
    EXPECT_TRUE(hasFrame("a_one.png"));
    EXPECT_NE(mgr().group("a")->texture.get(), nullptr);
    EXPECT_EQ(textures().defaultFormat(), PixelFormat::Rgba4444);

    // A plain group adds its texture and no frames; its format stays in force afterwards.
    size_t framesBefore = engine::FrameLibrary::instance().count();
    mgr().addSpriteFrames("plain");
    EXPECT_EQ(engine::FrameLibrary::instance().count(), framesBefore);
    EXPECT_NE(textures().find("plain.png"), nullptr);
    EXPECT_EQ(textures().defaultFormat(), PixelFormat::Rgb888);

    // Removal undoes three effects of the load: the frames, the store's entry and the group's own
    // reference.
    mgr().removeRes("a");
    EXPECT_FALSE(hasFrame("a_one.png"));
    EXPECT_EQ(textures().find("a.png"), nullptr);
    EXPECT_EQ(mgr().group("a")->texture.get(), nullptr);

    mgr().addSpriteFrames("nope");
    mgr().removeRes("nope");
    mgr().removeRes("b"); // never loaded: nothing to do
}

TEST_F(ImgGroups, DamagedOrMissingPicturesLoadNothingAndNeverCrash)
{
    mgr().addSpriteFrames("bad");
    EXPECT_NE(mgr().group("bad")->texture.get(), nullptr); // the picture is sound, its sheet is not
    mgr().addSpriteFrames("gone");
    EXPECT_EQ(mgr().group("gone")->texture.get(), nullptr);
    mgr().removeRes("gone");
    EXPECT_EQ(mgr().loadImg("gone_frame.png"), nullptr);
}

TEST_F(ImgGroups, StagedLoaderBringsInOneGroupEveryTenFrames)
{
    // Names without a table row are not queued, so four names give three entries; gone has a row
    // and is queued, though its picture cannot load.
    for (const char* name : {"a", "nope", "gone", "b"}) mgr().addAsyncImg(name);
    ASSERT_EQ(mgr().queuedCount(), 3);

    std::vector<int> loadedAtCall;
    std::vector<bool> lastFramesInAtCall;
    mgr().startAsyncLoad(
        [&]()
        {
            loadedAtCall.push_back(mgr().loadedCount());
            lastFramesInAtCall.push_back(hasFrame("b_one.png"));
        });
    // With something queued, the first callback waits for the ticks and does not come from
    // startAsyncLoad itself.
    EXPECT_TRUE(loadedAtCall.empty());

    std::vector<int> callFrames;
    for (int frame = 1; frame <= 40; ++frame)
    {
        size_t calls = loadedAtCall.size();
        mgr().onIdle_Load(1.0f / 60);
        if (loadedAtCall.size() != calls) callFrames.push_back(frame);
    }
    // Ticks go on to frame 40, so a fourth callback would show here.
    EXPECT_EQ(callFrames, (std::vector<int>{10, 20, 30}));
    // The group whose picture is missing counts as done, so the boot still finishes.
    EXPECT_EQ(loadedAtCall, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(mgr().failedCount(), 1);
    EXPECT_FALSE(mgr().loaderActive());
    // The last group's frames arrive after its callback.
    EXPECT_FALSE(lastFramesInAtCall.back());
    EXPECT_TRUE(hasFrame("b_one.png"));
    EXPECT_TRUE(hasFrame("a_two.png"));
    EXPECT_EQ(textures().defaultFormat(), PixelFormat::Rgb565);
    EXPECT_EQ(mgr().group("gone")->async->texture(), nullptr);

    // Staged loads stay for good.
    mgr().removeRes("a");
    EXPECT_TRUE(hasFrame("a_one.png"));

    // A second boot queues behind the first and starts at half way.
    mgr().addAsyncImg("a");
    mgr().addAsyncImg("plain");
    mgr().addAsyncImg("b");
    // Keeps just the count seen by the first callback: 3 entries are done from the first boot, so
    // it is 4 of 6. The counts run on across boots, and a counts again although its frames are
    // already in.
    int first = -1;
    mgr().startAsyncLoad(
        [&]()
        {
            if (first < 0) first = mgr().loadedCount();
        });
    EXPECT_EQ(mgr().queuedCount(), 6);
    for (int frame = 0; frame < 30; ++frame) mgr().onIdle_Load(1.0f / 60);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(mgr().loadedCount(), 6);
}

TEST_F(ImgGroups, NothingQueuedCallsBackAtOnce)
{
    int calls = 0;
    mgr().addAsyncImg("nope");
    // With an empty queue the callback runs inside startAsyncLoad and the loader stays off, so the
    // caller is not left waiting and the ticks below add no second call.
    mgr().startAsyncLoad([&]() { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(mgr().loaderActive());
    for (int i = 0; i < 20; ++i) mgr().onIdle_Load(0.016f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ImgGroups, ACallbackTargetThatIsGoneIsNotCalled)
{
    struct Target : engine::Node
    {
        int calls = 0;
        void onLoaded() { ++calls; }
    };
    mgr().addAsyncImg("a");
    mgr().addAsyncImg("b");
    engine::Ptr<Target> target(new Target);
    // The Ptr holds its own reference; giving up the one from new leaves it as the last holder, so
    // the reset below destroys the target.
    target->release();
    mgr().startAsyncLoad(target.get(), &Target::onLoaded);
    for (int i = 0; i < 10; ++i) mgr().onIdle_Load(0.016f);
    EXPECT_EQ(target->calls, 1);
    target.reset();
    // The second group completes after the target is gone. The loader has to skip the call, yet
    // still count the group, which gives 2.
    for (int i = 0; i < 10; ++i) mgr().onIdle_Load(0.016f);
    EXPECT_EQ(mgr().loadedCount(), 2);
}

TEST_F(ImgGroups, SpritesComeFromFramesFirstThenGroups)
{
    mgr().addSpriteFrames("b");
    // "plain" is both a frame of b and a group: the frame wins.
    engine::Sprite* framed = mgr().loadImg("plain");
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->frameName(), "plain");
    // The frame of b is 16 x 16 pixels and a design unit is two pixels, hence 8 x 8; the group's
    // own picture would give 10 x 5.
    EXPECT_EQ(framed->contentSize(), engine::Size(8, 8));

    engine::Sprite* upper = mgr().loadImg("upper"); // a group of plain.png, 20 x 10 pixels
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->contentSize(), engine::Size(10, 5));

    EXPECT_EQ(mgr().loadImg("nope"), nullptr);
    EXPECT_EQ(mgr().getFrame("nope"), nullptr);
    EXPECT_NE(mgr().getFrame("b_one.png"), nullptr);
}

TEST_F(ImgGroups, BatchesNeedALoadedGroup)
{
    // A batch needs the group's texture, so before addSpriteFrames the result is null, just as for
    // an unknown name.
    EXPECT_EQ(mgr().addBatchNode("a"), nullptr);
    EXPECT_EQ(mgr().addBatchNode("nope"), nullptr);
    mgr().addSpriteFrames("a");
    engine::QuadBatch* batch = mgr().addBatchNode("a");
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->texture(), textures().find("a.png"));
    EXPECT_EQ(batch->capacity(), ImgMgr::kBatchCapacity);
}

TEST_F(ImgGroups, HitTestImagesAreCachedAndTransparentAtTheEdges)
{
    // Alpha grows to the right: 0, 14, 15, 255.
    writePng("mask.png", 4, 2,
             [](int x, int)
             {
                 const uint8_t a[] = {0, 14, 15, 255};
                 return SDL_Color{0, 0, 0, a[x]};
             });
    engine::Image* img = mgr().loadImageWithFile("mask.png");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(mgr().loadImageWithFile("mask.png"), img);

    struct Case
    {
        int x, y;
        bool transparent;
    };
    // An alpha of 14 still counts as transparent and 15 does not. In a 4 x 2 picture x = 4 and y =
    // 2 are the first positions outside, and outside counts as transparent.
    const Case cases[] = {{0, 0, true}, {1, 0, true}, {2, 0, false}, {3, 1, false},
                          {4, 0, true}, {0, 2, true}, {-1, 0, true}, {0, -1, true}};
    for (const Case& c : cases)
        EXPECT_EQ(ImgMgr::isPixelAlpha(img, c.x, c.y), c.transparent) << c.x << "," << c.y;
    EXPECT_TRUE(ImgMgr::isPixelAlpha(nullptr, 0, 0));

    // The file signature is right and the rest is not, so this failure comes from decoding and not
    // from a missing file.
    dir.write("broken.png", "\x89PNG\r\n\x1a\n not really");
    EXPECT_EQ(mgr().loadImageWithFile("broken.png"), nullptr);
    EXPECT_EQ(mgr().loadImageWithFile("absent.png"), nullptr);
    // A file that appears later is read then: failures were not cached.
    writeSolidPng("absent.png", 2, 2, {1, 2, 3, 255});
    EXPECT_NE(mgr().loadImageWithFile("absent.png"), nullptr);
    mgr().releaseImage("mask.png");
    EXPECT_NE(mgr().loadImageWithFile("mask.png"), nullptr);
}

TEST(BuiltImgGroups, EveryGroupOfTheGameLoadsWithItsFrames)
{
    const char* assets = std::getenv("KV_ASSET_DIR");
    // Without the variable or the data file the test is skipped, so the suite also runs where no
    // assets were built.
    if (!assets || !engine::FileSystem::readPath(std::string(assets) + "/data.mpg"))
        GTEST_SKIP() << "no assets built";
    ASSERT_TRUE(engine::Director::instance().attachOffscreen(320, 240));
    auto& fs = engine::FileSystem::instance();
    fs.clearSearchPaths();
    fs.addSearchPath(assets);
    QNCrypt::getSingleton().open(std::string(assets) + "/data.mpg");
    QNCrypt::install();

    ImgMgr& mgr = ImgMgr::getSingleton();
    mgr.load("imgmgr.csv");
    ASSERT_GT(mgr.groupCount(), 0u);
    for (int r = 1; r < mgr.rows(); ++r)
    {
        std::string name = mgr.row(r).text("imgname");
        // A sheet must raise the frame count, so each one has to bring at least one frame name
        // that was not there before.
        size_t before = engine::FrameLibrary::instance().count();
        mgr.addSpriteFrames(name.c_str());
        EXPECT_NE(mgr.group(name.c_str())->texture.get(), nullptr) << name;
        if (!mgr.group(name.c_str())->plist.empty())
        {
            EXPECT_GT(engine::FrameLibrary::instance().count(), before) << name;
        }
    }
    EXPECT_NE(mgr.getFrame("ui_main_btn_ok.png"), nullptr);
    EXPECT_NE(mgr.getFrame("ui_tx_1_1.png"), nullptr);
    engine::Director::instance().detach();
}
