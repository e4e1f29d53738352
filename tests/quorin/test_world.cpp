#include "common/TempDir.h"
#include "engine/director.h"
#include "quorin/FontSetting.h"
#include "quorin/ViewStringMgr.h"
#include "quorin/WorldSceneNode.h"

#include <gtest/gtest.h>

using quorin::WorldSceneNode;

namespace
{
// The view is held here and the release pool emptied, as a frame would.
engine::Ptr<WorldSceneNode> world()
{
    engine::Director::instance().setDesignSize({800, 450});
    engine::Ptr<WorldSceneNode> node(WorldSceneNode::create(0, 0, 2400, 600));
    engine::ReleasePool::instance().drain();
    return node;
}
} // namespace

TEST(WorldScene, TheViewNeverLeavesTheWorld)
{
    engine::Ptr<WorldSceneNode> w = world();
    w->chgPos(100, 100); // past the lower-left edge
    EXPECT_FLOAT_EQ(w->x(), 0);
    EXPECT_FLOAT_EQ(w->y(), 0);
    w->chgPos(-5000, -5000); // past the upper-right edge
    EXPECT_FLOAT_EQ(w->x(), 800 - 2400);
    EXPECT_FLOAT_EQ(w->y(), 450 - 600);
    w->chgCenterPos(1200, 300);
    EXPECT_FLOAT_EQ(w->x(), 400 - 1200);
    EXPECT_FLOAT_EQ(w->y(), 225 - 300);
}

TEST(WorldScene, ZoomStaysBetweenCoveringTheWindowAndItsLimit)
{
    engine::Ptr<WorldSceneNode> w = world();
    EXPECT_FLOAT_EQ(w->minScale(), 0.75f); // 450 / 600
    w->chgScale(0.1f);
    EXPECT_FLOAT_EQ(w->scale(), 0.75f);
    w->chgScale(9);
    EXPECT_FLOAT_EQ(w->scale(), WorldSceneNode::kMaxScale);

    // Zooming about a window point keeps the world point under it.
    w->chgScale(1);
    w->chgCenterPos(1200, 300);
    w->chgScaleEx(1.2f, 400, 225);
    EXPECT_NEAR((400 - w->x()) / w->scale(), 1200, 0.01);

    // The easing brings a zoom above 1 back to 1 and no further.
    w->setScaleAni(true);
    for (int i = 0; i < 100; ++i) w->onProcScaleAni(1.0f / 60);
    EXPECT_FLOAT_EQ(w->scale(), 1.0f);
}

TEST(ViewStrings, FirstRowOfAKeyWinsAndUnknownKeysAreEmpty)
{
    TempDir dir;
    dir.write("view.csv", "key,value\ntitle,群雄逐鹿\ntitle,后来的\n");
    auto& strings = quorin::ViewStringMgr::getSingleton();
    strings.load("view.csv");
    EXPECT_EQ(strings.getValue("title"), "群雄逐鹿");
    EXPECT_EQ(strings.getValue("none"), "");

    std::map<char, vrm::FontSetting> fonts;
    vrm::insertFont(fonts, 'a', "font.ttf", 20, 24);
    vrm::insertFont(fonts, 'a', "other.ttf", 1, 1);
    EXPECT_EQ(fonts['a'].name, "font.ttf");
    EXPECT_EQ(fonts['a'].size2, 24);
}
