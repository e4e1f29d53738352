// The main city: level gates, the tutorial's entry, the header, the status panel and the new
// general popup, opened through the router with a logged-in player.
#include "CityKit.h"

#include "Module/Mod_General.h"
#include "city/general/HuoDeWuJiangUI.h"
#include "city/main/CityRules.h"
#include "city/status/BaseUI.h"
#include "ui/KTLabelFX.h"

#include <string>

using citykit::CityTest;
using citykit::Player;

namespace
{

// The level and the gift flag are the input, and the rest is what the gates must give for them. A
// hubX of -1 goes with a closed hub.
struct GateCase
{
    int level;
    bool firstGiftTaken;
    bool online, formation, elite, hub, masks, tasks, shifted;
    int firstRechargeX, serverWeekX, hubX;
};

TEST(CityGates, FollowTheLevel)
{
    // Each button that opens pushes those beside it 70 to the left: serverWeekX is 650 at level 4,
    // 580 once online opens, 510 with the hub and 440 with the tasks. A taken first gift frees its
    // place, so at level 20 serverWeekX is back at 580, the same as firstRechargeX.
    const GateCase cases[] = {
        {4, false, false, false, false, false, false, false, true, 720, 650, -1},
        {5, false, true, false, false, false, true, false, true, 650, 580, -1},
        {10, false, true, true, false, false, true, false, false, 650, 580, -1},
        {14, false, true, true, true, false, true, false, false, 650, 580, -1},
        {17, false, true, true, true, true, true, false, false, 580, 510, 650},
        {20, true, true, true, true, true, true, false, false, 580, 580, 650},
        {31, false, true, true, true, true, true, true, false, 510, 440, 650},
    };
    for (const GateCase& c : cases)
    {
        city::Gates g = city::gatesForLevel(c.level, c.firstGiftTaken);
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(g.online, c.online);
        EXPECT_EQ(g.formation, c.formation);
        EXPECT_EQ(g.elite, c.elite);
        EXPECT_EQ(g.hub, c.hub);
        EXPECT_EQ(g.masks, c.masks);
        EXPECT_EQ(g.tasks, c.tasks);
        EXPECT_EQ(g.bottomRowShifted, c.shifted);
        EXPECT_EQ(g.firstRechargeX, c.firstRechargeX);
        EXPECT_EQ(g.serverWeekX, c.serverWeekX);
        EXPECT_EQ(g.hubX, c.hubX);
    }
}

// A step starts only from sub-step 0 and once its level is reached, otherwise the result is -1.
// Step 25 fails at level 13 and starts at 14, but with sub-step 10 it gives -1 even at level 30.
// Steps 24 and 33 give -1 here although the level is high enough for their neighbours.
TEST(CityGuide, LaterStepsStartAboveTheirLevel)
{
    struct Case
    {
        int step, sub, level, expected;
    } cases[] = {
        {25, 0, 13, -1}, {25, 0, 14, 25}, {25, 10, 30, -1}, {32, 0, 19, -1}, {32, 0, 20, 32},
        {33, 0, 20, -1}, {40, 0, 30, 40}, {44, 0, 34, -1},  {44, 0, 35, 44}, {24, 0, 60, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(city::unlockedGuideStep(c.step, c.sub, c.level), c.expected)
            << c.step << "," << c.sub << " at level " << c.level;
}

// The last two digits of an id count the battles and the two before them the group. After 10103
// the count starts again in the next group, 10201, and after 10503 the leading digit moves on,
// giving 20101. Nothing cleared yet, 0, leads to the first battle.
TEST(CityHints, NextCampaignBattle)
{
    struct Case
    {
        int last, next;
    } cases[] = {{0, 10101}, {10101, 10102}, {10103, 10201}, {10503, 20101}, {20302, 20303}};
    for (const Case& c : cases) EXPECT_EQ(city::nextCampaignWar(c.last), c.next) << c.last;
}

// The time left comes in as milliseconds and both results are seconds. Values grow by 5 every 1200
// seconds up to 150, so 140 needs the running 300 seconds plus one whole step, 1500. From 150 up
// both times are 0, even with time left on the clock.
TEST(StatusPanel, RegenerationTimes)
{
    struct Case
    {
        int value;
        long long msLeft, next, full;
    } cases[] = {
        {140, 300000, 300, 1500}, // 00:05:00 and 00:25:00
        {145, 300000, 300, 300},  {150, 300000, 0, 0},
        {180, 5000, 0, 0},        {0, 1200000, 1200, 1200 + 29 * 1200},
    };
    for (const Case& c : cases)
    {
        BaseUI::RegenTimes t = BaseUI::regenTimes(c.value, c.msLeft);
        EXPECT_EQ(t.next, c.next) << c.value;
        EXPECT_EQ(t.full, c.full) << c.value;
    }
    EXPECT_EQ(UIForm2::getTimeString(BaseUI::regenTimes(140, 300000).full), "00:25:00");
    // Two-digit counters: stamina at 10^8, energy at 10^6.
    EXPECT_EQ(BaseUI::purchasesToday(kBuyStamina, 312000000), 3);
    // 312000000 divided by 10^6 is 312, of which only the last two digits, 12, belong to energy.
    // The 3 in front is the stamina count.
    EXPECT_EQ(BaseUI::purchasesToday(kBuyEnergy, 312000000), 12);
}

// The second and third figures swap places against the input: value[1] is 2000 + 10 from index 2,
// and value[2] is 400 + 50 from index 1. Each percentage is three tenths of its sum, so 1000 gives
// 300%. The fourth property goes into its text with nothing added.
TEST(NewGeneralPopup, FiguresAndBonuses)
{
    const int property[4] = {900, 400, 2000, 320};
    const int unique[3] = {100, 50, 10};
    HuoDeWuJiangUI::Figures f = HuoDeWuJiangUI::figures(property, unique);
    EXPECT_EQ(f.value[0], "1000");
    EXPECT_EQ(f.bonus[0], "提升部队攻击力300%");
    EXPECT_EQ(f.value[1], "2010");
    EXPECT_EQ(f.bonus[1], "提升部队生命603%");
    EXPECT_EQ(f.value[2], "450");
    EXPECT_EQ(f.bonus[2], "提升部队防御135%");
    EXPECT_EQ(f.bonus[3], "可统率兵力320");
}

struct WindowSize
{
    int w, h;
};

// GoogleTest sets the parameter before it constructs the fixture, so the constructor can already
// pass the size on to the driver.
class CityInWindow : public CityTest, public ::testing::WithParamInterface<WindowSize>
{
protected:
    CityInWindow() : CityTest(GetParam().w, GetParam().h) {}
    // Goes into the screenshot names, so that the runs at different sizes don't overwrite each
    // other's pictures.
    std::string size() const { return std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h); }
};

TEST_P(CityInWindow, HeaderPortraitPanelAndBack)
{
    enter(Player{});
    driver.frames(2);
    ASSERT_NE(driver.findText("曹孟德"), nullptr) << driver.describeStage();
    EXPECT_NE(driver.findText("85/150"), nullptr);
    EXPECT_NE(driver.findText("120/150"), nullptr);
    EXPECT_NE(driver.findText("52300"), nullptr);
    EXPECT_FALSE(driver.screenshot("city_main_" + size()).empty());

    driver.tap(city->button(CityButton::Portrait)->innerButton());
    ASSERT_TRUE(layer->isShown(vrm::Screen::BaseUI));
    BaseUI* panel = layer->screen<BaseUI>();
    driver.frames(2);
    EXPECT_EQ(panel->label(0)->string(), "曹孟德(vip2)");
    EXPECT_EQ(panel->label(6)->string(), "120/150");
    EXPECT_TRUE(panel->staminaButton()->innerButton()->isEnabled());
    EXPECT_FALSE(driver.screenshot("city_status_" + size()).empty());
    // The city under the panel takes no taps.
    driver.tap(city->button(CityButton::Bag)->innerButton());
    // The city still being shown is the sign that the tap on the bag did not get through the
    // panel.
    EXPECT_TRUE(layer->isShown(vrm::Screen::MainUI));
    driver.tap(panel->okButton()->innerButton());
    EXPECT_FALSE(layer->isShown(vrm::Screen::BaseUI));
}

TEST_P(CityInWindow, NewGeneralIsAnnouncedAtOnceOrByTheRefresh)
{
    enter(Player{});
    // Generals left waiting from before would be announced ahead of 11 and 15, so the list has to
    // start empty.
    Mod_General::getSingleton().NewGenerals().clear();
    citykit::feedGeneral(11); // announced at once
    ASSERT_TRUE(layer->isShown(vrm::Screen::HuoDeWuJiangUI)) << driver.describeStage();
    auto* popup = layer->screen<HuoDeWuJiangUI>();
    EXPECT_EQ(HuoDeWuJiangUI::announced(), 11);
    EXPECT_NE(popup->nameLabel()->string().find("关羽 等级 18"), std::string::npos);
    EXPECT_EQ(popup->nameLabel()->fillColor(), (engine::Color4{245, 123, 14, 255})); // grade 3
    citykit::feedGeneral(15); // waits: the popup is showing
    driver.frames(2);
    EXPECT_FALSE(driver.screenshot("city_general_" + size()).empty());
    // The city under the popup takes no taps.
    driver.tap(city->button(CityButton::Shop)->innerButton());
    EXPECT_TRUE(layer->isShown(vrm::Screen::MainUI));
    // The centre is worked out before the tap, because the tap closes the popup and the failure
    // text below still prints the point.
    engine::Vec2 ok = kvtest::Driver::centreOf(popup->okButton()->innerButton());
    driver.tap(ok);
    EXPECT_FALSE(layer->isShown(vrm::Screen::HuoDeWuJiangUI)) << ok.x << "," << ok.y;
    // Closing the popup does not bring up the next general by itself. Time has to pass for the
    // refresh to announce 15.
    driver.seconds(1.1);
    ASSERT_TRUE(layer->isShown(vrm::Screen::HuoDeWuJiangUI));
    EXPECT_EQ(HuoDeWuJiangUI::announced(), 15);
    EXPECT_EQ(layer->screen<HuoDeWuJiangUI>()->nameLabel()->fillColor(), (engine::Color4{161, 14, 245, 255}));
    EXPECT_TRUE(Mod_General::getSingleton().NewGenerals().empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, CityInWindow, ::testing::Values(WindowSize{1280, 720}, WindowSize{1024, 768}),
                         [](const auto& info)
                         { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

TEST_F(CityTest, LowLevelHidesAndMovesButtons)
{
    Player p;
    p.level = 4;
    enter(p);
    for (CityButton b : {CityButton::Masks, CityButton::Formation, CityButton::Elite, CityButton::Hub,
                         CityButton::Tasks, CityButton::Online})
        EXPECT_FALSE(city->button(b)->innerButton()->isVisible()) << int(b);
    // These are the places of the shifted bottom row, which the gates give below level 10.
    EXPECT_EQ(city->button(CityButton::Generals)->position(), (engine::Vec2{450, 15}));
    EXPECT_EQ(city->button(CityButton::Bag)->position(), (engine::Vec2{520, 15}));
    driver.frames(2);
    EXPECT_FALSE(driver.screenshot("city_level4_1280x720").empty());
    // A tap where the hidden masks hall stands opens nothing.
    driver.tap(400, 260);
    EXPECT_TRUE(layer->isShown(vrm::Screen::MainUI));
}

TEST_F(CityTest, GuideHookWaitsForOpenButtonsAndNoPopup)
{
    Player p;
    p.level = 9; // the elite hall is hidden when the city is built
    enter(p);
    guide().step = 25;
    guide().subStep = 0;
    // The new level is enough for step 25, yet the elite hall stays hidden because nothing has
    // rebuilt the city since level 9.
    citykit::feedRecord(14, 2); // a level gained while the city is shown
    city->guide();
    EXPECT_TRUE(guide().isEquVal(25, 0)) << "the finger would point at a hidden button";

    reopen(); // the hall is revealed now
    ASSERT_TRUE(city->button(CityButton::Elite)->innerButton()->isVisible());
    // Set again so that the checks below start from 25,0 whatever the rebuild did to the guide.
    guide().step = 25;
    guide().subStep = 0;
    layer->showBaseUI();
    city->guide();
    EXPECT_TRUE(guide().isEquVal(25, 0)) << "the dialogue would open under the status panel";
    layer->hideBaseUI();
    city->guide();
    // With the button visible and the panel gone, the same call at last moves the guide on to
    // sub-step 10.
    EXPECT_TRUE(guide().isEquVal(25, 10));
}

TEST_F(CityTest, UnknownGeneralOpensNoPopup)
{
    enter(Player{});
    HuoDeWuJiangUI::announce(999);
    // The id is in no table, so the popup cannot be filled and the layer has to report that it did
    // not open.
    EXPECT_FALSE(layer->show(vrm::Screen::HuoDeWuJiangUI));
}

TEST_F(CityTest, LevelUpFlagPlaysTheEffectOnce)
{
    enter(Player{});
    // The flag must be set before the rebuild, which plays the effect and clears the flag, so that
    // a later rebuild does not play it again.
    vrm::UIMgr::getSingleton().levelUpPending = true;
    reopen();
    EXPECT_NE(city->levelUpEffect(), nullptr);
    EXPECT_FALSE(vrm::UIMgr::getSingleton().levelUpPending);
    driver.seconds(2);
    EXPECT_EQ(city->levelUpEffect(), nullptr);
}

} // namespace
