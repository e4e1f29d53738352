// The screen router: every screen it has opens, draws and closes; a slot opens once; the way back
// from a battle; the back key; the fonts it registers.
#include "ShellKit.h"

#include "Module/NetListenerMgr.h"
#include "engine/layer.h"
#include "module/WireKit.h"
#include "quorin/FontMgr.h"
#include "shell/MsgUI.h"
#include "ui/UIForm2.h"

#include <string>

using namespace vrm;

namespace
{

struct WindowSize
{
    int w, h;
};

class EveryScreen : public shellkit::ShellTest, public ::testing::WithParamInterface<WindowSize>
{
protected:
    // The window size is a constructor argument of the base, so the parameter is read here, before
    // any fixture setup runs.
    EveryScreen() : ShellTest(GetParam().w, GetParam().h, true) {}
};

int shownCount(const GameSceneLayer* layer)
{
    int n = 0;
    for (int i = 0; i < kScreenCount; ++i) n += layer->isShown(Screen(i)) ? 1 : 0;
    return n;
}

} // namespace

// Screens join the router as they are written, so this walks whatever it can build.
TEST_P(EveryScreen, OpensDrawsAndClosesEveryScreen)
{
    // The size goes into the picture names so that the runs for the two windows do not overwrite
    // each other.
    std::string size = std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
    std::string covered;
    Outbox requests; // what the screens ask of the server goes nowhere
    for (int i = 0; i < kScreenCount; ++i)
    {
        Screen id = Screen(i);
        std::string name = GameSceneLayer::screenName(id);
        // A screen already open is closed before the children are counted. Otherwise the count
        // would include it, and the comparison after hiding would be off by one.
        if (layer->isShown(id)) layer->hide(id); // the first screen of the layer
        size_t children = layer->childCount();
        // A screen the router cannot build is skipped, not failed.
        if (!layer->show(id)) continue;
        UIForm2* screen = layer->slot(id);
        ASSERT_NE(screen, nullptr) << name;
        EXPECT_EQ(screen->parent(), layer) << name;
        driver.frames(2);
        // Drawing may make a screen close itself, so this is checked before the screenshot and the
        // hide.
        ASSERT_TRUE(layer->isShown(id)) << name << " closed itself while drawing";
        EXPECT_FALSE(driver.screenshot("screen_" + name + "_" + size).empty()) << name;
        layer->hide(id);
        EXPECT_FALSE(layer->isShown(id)) << name;
        EXPECT_EQ(layer->childCount(), children) << name << " left something on the layer";
        driver.frames(1);
        // The space ends each name. Without it, a search for MsgUI would also be satisfied by
        // MsgUI2.
        covered += name + " ";
    }
    // The dialogs of the shell itself are always there.
    EXPECT_NE(covered.find("MsgUI "), std::string::npos) << covered;
    // These checks keep the loop from passing emptily when every show is refused.
    EXPECT_NE(covered.find("MsgUI2 "), std::string::npos) << covered;
    EXPECT_TRUE(driver.missingFrames().empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryScreen,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1024, 768}),
                         [](const auto& info)
                         { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

using Router = shellkit::ShellTest;

TEST_F(Router, ShowsOnceAndHidesOnlyWhatIsOpen)
{
    // Hiding a closed screen must change nothing, here and at the second hide below.
    layer->hideMsgUI(); // closed: nothing happens
    size_t children = layer->childCount();
    layer->showMsgUI();
    UIForm2* box = layer->slot(Screen::MsgUI);
    ASSERT_NE(box, nullptr);
    layer->showMsgUI();
    // A second show keeps the same object in the slot and adds no child to the layer.
    EXPECT_EQ(layer->slot(Screen::MsgUI), box);
    EXPECT_EQ(layer->childCount(), children + 1);
    EXPECT_EQ(box->z(), 101);
    layer->hideMsgUI();
    layer->hideMsgUI();
    EXPECT_EQ(layer->childCount(), children);
}

TEST_F(Router, DetachedChildStopsHearingNotifications)
{
    struct Listener : UIForm2
    {
        int heard = 0;
        // Counts every notification it hears, so the total shows whether one arrived after the
        // detach.
        int onProc(int, int, long long) override { return ++heard; }
    };
    auto* form = UIForm2::make<Listener>();
    NetListenerMgr::getSingleton().addListener(form);
    layer->addChild(form);
    NetListenerMgr::getSingleton().onProc(77, 0, 0);
    // This reference keeps the form alive once the layer lets go of it; without it, reading the
    // count below could touch a destroyed object.
    engine::Ptr<Listener> keep(form);
    layer->detachChild(form);
    // The same notification is sent before and after the detach, so a count of 1 means just the
    // first was heard. Detaching must also take the form off the listener list.
    NetListenerMgr::getSingleton().onProc(77, 0, 0);
    EXPECT_EQ(form->heard, 1);
    EXPECT_FALSE(NetListenerMgr::getSingleton().isListed(form));
    // A null child is accepted and ignored.
    layer->detachChild(nullptr);
}

TEST_F(Router, BackKeyAsksAndOkQuits)
{
    bool quit = false;
    // The handler must be in place before the question is confirmed; it records the quit so that
    // the test can see it.
    engine::Director::instance().setQuitHandler([&quit] { quit = true; });
    driver.back();
    driver.frames(1);
    auto* box = layer->screen<MsgUI>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "是否退出游戏？");
    EXPECT_TRUE(box->asking());
    driver.tap(box->confirmButton()->innerButton());
    EXPECT_TRUE(quit);
}

// The battle's UI layer goes with its battle; the router must still know it comes back from one.
TEST_F(Router, ComesBackFromABattleAfterItsLayerIsGone)
{
    struct FakeWar : engine::Layer, WarDialogs
    {
        MsgUI* openMsgUI() override { return nullptr; }
        void hideMsgUI() override {}
        void showMsgUI2(const std::string&, bool*, Module*, int (Module::*)(), const std::string&) override {}
        void hideMsgUI2() override {}
        void showGuideDialogue() override {}
    };
    {
        engine::Ptr<FakeWar> war(new FakeWar());
        war->release(); // the Ptr holds the only reference
        ui().setWarLayer(war.get());
        EXPECT_EQ(ui().warLayer(), war.get());
    }
    // The pointer goes null with the layer, but the fact that a battle was left is kept apart from
    // it and survives.
    EXPECT_EQ(ui().warLayer(), nullptr);
    EXPECT_TRUE(ui().cameFromBattle());

    GameSceneLayer::show();
    driver.frames(1);
    ASSERT_NE(ui().gameLayer(), nullptr);
    // A layer shown after a battle opens with no screen at all, so the message below is the first
    // thing on it.
    EXPECT_EQ(shownCount(ui().gameLayer()), 0);
    ui().showMsg("无处可去"); // routes to the new layer, not to the dead battle
    EXPECT_TRUE(ui().gameLayer()->isShown(Screen::MsgUI));

    // Clearing is what makes the router forget the battle; the death of the layer alone does not.
    ui().clearWarLayer();
    EXPECT_FALSE(ui().cameFromBattle());
}

TEST_F(Router, ReplacedLayerIsForgotten)
{
    // A weak pointer does not keep the old layer alive, so it turns null once the replacement has
    // been carried out. The fixture's own layer pointer must not be used after that.
    engine::Weak<GameSceneLayer> old(layer);
    GameSceneLayer::show();
    driver.frames(2);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_NE(ui().gameLayer(), nullptr);
}

TEST(RouterFonts, GlyphNames)
{
    GameSceneLayer::registerFonts();
    auto& fonts = quorin::FontMgr::getSingleton();
    // Image names follow no single pattern, even within one font: in kfhdnum the 0 has an
    // underscore where the 1 has a space. Signs are mapped too, such as "/" to number_10.png.
    struct Case
    {
        const char* font;
        int ch;
        const char* image;
    } cases[] = {
        {"kfhdnum", '0', "kfhd_(0).png"}, {"kfhdnum", '1', "kfhd (1).png"},
        {"normal", '/', "number_10.png"}, {"guwu_huang", '%', "guwu_1_%.png"},
        {"num_bj", '+', "num_bjp.png"},   {"num_zl", '-', "num_zls.png"},
        {"vip2", '7', "V7.png"},
    };
    for (const Case& c : cases)
    {
        const auto* font = fonts.getFont(c.font);
        // An unknown font gives null and a missing glyph gives end(), so both are asserted before
        // the image is read.
        ASSERT_NE(font, nullptr) << c.font;
        auto it = font->find(c.ch);
        ASSERT_NE(it, font->end()) << c.font << " " << char(c.ch);
        EXPECT_EQ(it->second.image, c.image);
    }
}
