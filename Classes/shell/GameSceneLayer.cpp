/*
 * Builds the main game scene and manages its screens, one slot per Screen value. A static table
 * says which sprite groups, depth, sound and music go with each screen; show() and hide() follow
 * it, so most screens need no code of their own here. init() registers the bitmap fonts, installs
 * the hooks that the toolkit and modules call, opens the first screen and only then makes the
 * layer known to UIMgr. From there update() drives the modules frame by frame.
 */
#include "shell/GameSceneLayer.h"

#include "Module/ModuleMgr.h"
#include "Module/NetListenerMgr.h"
#include "app/SoundMgr.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "quorin/FontMgr.h"
#include "quorin/ImgMgr.h"
#include "shell/DragMgr.h"
#include "shell/GameHost.h"
#include "shell/GuideMgr.h"
#include "shell/MsgUI.h"
#include "shell/MsgUI2.h"
#include "shell/NotifyUI.h"
#include "shell/UIMgr.h"
#include "ui/PressGate.h"

#include <cstdio>

namespace vrm
{

namespace
{

constexpr int kNotifyZ = 200;
const char* const kCityMusic = "2.mp3";
const char* const kEventMusic = "6.mp3";
const char* const kOpenEffect = "7.mp3";

// What showing and hiding one screen does beside creating and detaching it.
struct Row
{
    std::array<const char*, 3> groups{};  // loaded on show, in this order
    std::array<const char*, 3> release{}; // released on hide, in this order
    int z = 1;
    const char* effect = nullptr; // played on show
    const char* music = nullptr;  // looped on show
    const char* hideMusic = nullptr;
    bool guide = false; // the screen's tutorial hook runs after it is added
};

// Takes at most three names, the size of the arrays; the loop does not check. Unused places stay
// null and are skipped on load and release. By default a screen releases just what it loaded.
Row row(std::initializer_list<const char*> groups, int z = 1)
{
    Row r;
    size_t i = 0;
    for (const char* g : groups) r.groups[i++] = g;
    r.release = r.groups;
    r.z = z;
    return r;
}
// Sets all three sound fields, so an argument left out clears what the row had before.
Row with(Row r, const char* effect, const char* music = nullptr, const char* hideMusic = nullptr)
{
    r.effect = effect;
    r.music = music;
    r.hideMusic = hideMusic;
    return r;
}
Row guided(Row r)
{
    r.guide = true;
    return r;
}

// Built once, on the first call. A screen given no row here would still work with the defaults: no
// groups, depth 1, no sound and no guide.
const std::array<Row, kScreenCount>& rows()
{
    static const std::array<Row, kScreenCount> table = []
    {
        std::array<Row, kScreenCount> t;
        auto set = [&t](Screen s, Row r) { t[size_t(s)] = r; };
        // The city's sheet stays: the city is where every other screen returns to.
        Row city = guided(with(row({"city"}), nullptr, kCityMusic));
        city.release = {};
        set(Screen::MainUI, city);
        set(Screen::MapUI, guided(with(row({"map", "ui_map2", "ui_map3"}), kOpenEffect, kCityMusic)));
        set(Screen::StageUI, guided(row({})));
        set(Screen::ZhenUI, with(row({"zhen"}), kOpenEffect));
        set(Screen::BagUI, with(row({"bag"}), kOpenEffect));
        set(Screen::HeroUI, with(row({"hero"}), kOpenEffect));
        // Released in the opposite order to loading, so the default copy made by row() is
        // replaced.
        Row hun = with(row({"hero", "hun"}), kOpenEffect);
        hun.release = {"hun", "hero", nullptr};
        set(Screen::HunUI, hun);
        set(Screen::EquUI, with(row({"hun"}), kOpenEffect));
        set(Screen::BingZhongUI, with(row({"bingzhong"}), kOpenEffect));
        set(Screen::ZhaoMuUI, row({"zhaomu"}));
        set(Screen::ShopUI, with(row({"shop"}), kOpenEffect));
        set(Screen::MsgUI_Chongzhi, with(row({}), nullptr, kEventMusic, kCityMusic));
        set(Screen::MsgUI_BuyNums, row({}));
        set(Screen::MianjuUI, row({"mianju"}));
        set(Screen::JingJiUI, with(row({"jingji"}), nullptr, kEventMusic, kCityMusic));
        set(Screen::TzslUI, row({"tzsl", "taskimg"}));
        set(Screen::DuiHuaUI, row({}, 10));
        set(Screen::ZhanBuUI, row({"zhanbu"}));
        set(Screen::JingYingFbUI, with(row({"jyfb", "map"}), kOpenEffect, kEventMusic, kCityMusic));
        set(Screen::SaoDangUI, row({}));
        set(Screen::SaoDangJyfbUI, row({}));
        set(Screen::SaoDangLstUI, row({}));
        set(Screen::MsgUI, row({}, 101));
        set(Screen::XwxcUI, row({"xwxc"}));
        set(Screen::XunBaoUI, row({"xunbao"}));
        set(Screen::HuoDongUI, row({"huodong"}));
        set(Screen::XueZhanLuoYangUI, with(row({"xuezhan"}), nullptr, kEventMusic, kCityMusic));
        set(Screen::TaiZuNiXiUI, row({"tznx"}));
        set(Screen::CgcfUI, row({"cgcf"}, 10));
        set(Screen::ChatUI, row({"chat"}));
        set(Screen::FriendUI, with(row({"friend"}), kOpenEffect));
        set(Screen::AddFriendUI, row({}, 10));
        set(Screen::ResultXZLYUI, row({}, 10));
        set(Screen::CreateRoleUI, row({"createrole"}));
        set(Screen::LoginUI, row({"login", "createrole"}));
        set(Screen::VorzUI, row({"vorz"}));
        set(Screen::MailUI, with(row({"mail"}, 10), kOpenEffect));
        Row gained = row({"shouchong", "hero"}, 12);
        gained.release = {}; // kept: the city shows generals right after
        set(Screen::HuoDeWuJiangUI, gained);
        set(Screen::ZaiXianJiangLiUI, row({"ui_zxjl"}, 10));
        set(Screen::ShouChongUI, row({"shouchong"}, 10));
        set(Screen::MsgUI2, row({}, 10));
        set(Screen::VipUI, row({"vip"}, 10));
        set(Screen::KfhdUI, row({"kfhd", "kfhd2"}, 10));
        set(Screen::XunbaoAward, row({}, 20));
        set(Screen::BaseUI, row({}, 10));
        set(Screen::JingYingFB_stageUI, with(row({}), kOpenEffect));
        set(Screen::Menu1UI, row({}, 10));
        set(Screen::ZXHUI, row({"zxh"}, 10));
        return t;
    }();
    return table;
}

void loadGroups(const std::array<const char*, 3>& groups)
{
    for (const char* g : groups)
        if (g) quorin::ImgMgr::getSingleton().addSpriteFrames(g);
}

void releaseGroups(const std::array<const char*, 3>& groups)
{
    for (const char* g : groups)
        if (g) quorin::ImgMgr::getSingleton().removeRes(g);
}

} // namespace

// The names come from the same macro list that describes the screens, so the list's order has to
// match the Screen values used as the index. A value out of range gives "?".
const char* GameSceneLayer::screenName(Screen id)
{
    static const char* const names[] = {
#define KV_SCREEN_NAME(cls, show, hide) #cls,
        KV_GAME_SCREENS(KV_SCREEN_NAME)
#undef KV_SCREEN_NAME
    };
    int i = int(id);
    return i >= 0 && i < kScreenCount ? names[i] : "?";
}

void GameSceneLayer::show()
{
    GameSceneLayer* layer = create();
    if (!layer) return;
    engine::Scene* scene = engine::Scene::make();
    scene->addChild(layer);
    engine::Director& director = engine::Director::instance();
    // The director needs a different call for the very first scene than for replacing a running
    // one.
    if (director.currentScene())
        director.switchTo(scene);
    else
        director.startWith(scene);
}

GameSceneLayer* GameSceneLayer::create()
{
    // When init() fails the new layer is released here and null returned. Otherwise the creator's
    // reference is given up later, so the caller has to attach the layer promptly, as show() does
    // by adding it to a scene.
    auto* layer = new GameSceneLayer();
    if (!layer->init())
    {
        layer->release();
        return nullptr;
    }
    layer->releaseLater();
    return layer;
}

GameSceneLayer::~GameSceneLayer()
{
    // A replaced layer's screens must not go on hearing notifications.
    NetListenerMgr& hub = NetListenerMgr::getSingleton();
    for (auto& s : m_slots)
        if (UIForm2* screen = s.get()) hub.removeListener(screen);
    if (NotifyUI* bar = m_notify.get()) hub.removeListener(bar);
}

// Builds file names from a prefix: "num_bj" gives num_bj0.png to num_bj9.png and, with signs,
// num_bjp.png for plus and num_bjs.png for minus. The 64-byte buffer leaves room for a prefix of
// 58 characters beside the digit, ".png" and the terminator; snprintf would cut a longer one
// short.
void GameSceneLayer::initMapFont_num(quorin::MapFont::Font& glyphs, const std::string& name, bool signs)
{
    char image[64];
    for (int d = 0; d <= 9; ++d)
    {
        std::snprintf(image, sizeof image, "%s%d.png", name.c_str(), d);
        quorin::FontMgr::insertWord2Font(glyphs, '0' + d, image, 0, 0);
    }
    if (!signs) return;
    quorin::FontMgr::insertWord2Font(glyphs, '+', (name + "p.png").c_str(), 0, 0);
    quorin::FontMgr::insertWord2Font(glyphs, '-', (name + "s.png").c_str(), 0, 0);
}

void GameSceneLayer::registerFonts()
{
    using quorin::FontMgr;
    FontMgr& fonts = FontMgr::getSingleton();
    char image[64];
    // The pattern is used as a printf format and must contain exactly one %d.
    auto digits = [&image](FontMgr::Font& f, const char* pattern)
    {
        for (int d = 0; d <= 9; ++d)
        {
            std::snprintf(image, sizeof image, pattern, d);
            FontMgr::insertWord2Font(f, '0' + d, image, 0, 0);
        }
    };
    FontMgr::Font f;
    digits(f, "number_%d.png");
    FontMgr::insertWord2Font(f, '/', "number_10.png", 0, 0);
    fonts.addFont("normal", f);

    f.clear();
    digits(f, "vip_%d.png");
    fonts.addFont("vip", f);

    f.clear();
    digits(f, "V%d.png");
    fonts.addFont("vip2", f);

    f.clear();
    digits(f, "guwu_1_%d.png");
    // This name contains a bare percent sign, so it is passed on directly and must not go through
    // the format in digits().
    FontMgr::insertWord2Font(f, '%', "guwu_1_%.png", 0, 0);
    fonts.addFont("guwu_huang", f);

    f.clear();
    digits(f, "guwu_2_%d.png");
    FontMgr::insertWord2Font(f, '/', "guwu_2_xie.png", 0, 0);
    fonts.addFont("guwu_lv", f);

    f.clear();
    // The file for zero is named differently from those for 1 to 9, which is why digits() is not
    // used for this font.
    FontMgr::insertWord2Font(f, '0', "kfhd_(0).png", 0, 0);
    for (int d = 1; d <= 9; ++d)
    {
        std::snprintf(image, sizeof image, "kfhd (%d).png", d);
        FontMgr::insertWord2Font(f, '0' + d, image, 0, 0);
    }
    FontMgr::insertWord2Font(f, 'w', "kfhd_w.png", 0, 0);
    FontMgr::insertWord2Font(f, 'x', "kfhd_x.png", 0, 0);
    fonts.addFont("kfhdnum", f);

    f.clear();
    digits(f, "sp%d.png");
    fonts.addFont("spnum", f);

    for (const char* name : {"num_bj", "num_sh", "num_ssh", "num_zl"})
    {
        f.clear();
        initMapFont_num(f, name, true);
        fonts.addFont(name, f);
    }
}

bool GameSceneLayer::init()
{
    if (!InputLayer::init()) return false;
    setKeysEnabled(true);
    registerFonts();

    // What the toolkit and the modules ask of the game.
    PressGate::install(&GuideMgr::getSingleton().pressGate());
    DropHandler::install(&DragMgr::getSingleton());
    ModuleHost::install(&GameHost::getSingleton());

    UIMgr& ui = UIMgr::getSingleton();
    // On the way back from a battle the result screen opens the destination itself.
    if (!ui.cameFromBattle())
    {
        // A layer created while the session is already in the game goes straight to the city; any
        // other state starts at the login screen.
        if (ModuleMgr::getSingleton().netState() == kNetInGame)
            showMainUI();
        else
            showLoginUI();
    }
    // Set after the first screen, so that screen's tutorial hook waits for the game to run.
    ui.setGameLayer(this);
    tickEveryFrame();
    SoundMgr::getSingleton().init();

    NotifyUI* bar = NotifyUI::create();
    // The notification bar is optional: if it cannot be created, the layer still starts without
    // it.
    if (bar)
    {
        m_notify = bar;
        addChild(bar, kNotifyZ);
    }
    return true;
}

// Called each frame once init() has asked for ticks; without it the modules would not advance.
void GameSceneLayer::update(float dt)
{
    ModuleMgr::getSingleton().Run(dt);
}

bool GameSceneLayer::backKey()
{
    UIMgr::getSingleton().showMsg2(kMsgQuit, "是否退出游戏？");
    return true;
}

void GameSceneLayer::detachChild(engine::Node* node)
{
    if (!node) return;
    // The listener is taken off the hub while the node is still alive, because removeChild may
    // destroy it, and the hub would then hold a dangling pointer.
    if (auto* listener = dynamic_cast<NotifyListener*>(node))
        NetListenerMgr::getSingleton().removeListener(listener);
    removeChild(node, true);
}

bool GameSceneLayer::show(Screen id, int mode)
{
    auto& slot = m_slots[size_t(id)];
    // Showing an open screen again succeeds without any effect: mode is ignored, and nothing is
    // loaded or played.
    if (slot.get()) return true;
    const Row& r = rows()[size_t(id)];
    // The groups are loaded before the screen is created, so its images can be found while it
    // builds itself. If creation fails they are given back by the row's release list, which for a
    // few rows is empty on purpose.
    loadGroups(r.groups);
    UIForm2* screen = createScreen(id, mode);
    if (!screen)
    {
        releaseGroups(r.release);
        return false;
    }
    // The slot is filled before the screen is added and guided, so code run by those steps can
    // already find it through slot().
    slot = screen;
    addChild(screen, r.z);
    // The shop behind the quantity dialog takes no input while the dialog is open; hide() enables
    // it again.
    if (id == Screen::MsgUI_BuyNums)
        if (UIForm2* shop = this->slot(Screen::ShopUI)) shop->setEnabled(false);
    // The hook is skipped until UIMgr knows a game layer, which is not yet so for the first screen
    // opened by init() at startup.
    if (r.guide && UIMgr::getSingleton().gameLayer())
        if (auto* hook = dynamic_cast<ScreenGuide*>(screen)) hook->guide();
    if (r.effect) SoundMgr::getSingleton().playEffect(r.effect);
    if (r.music) SoundMgr::getSingleton().playBackgroundMusic(r.music, true);
    // Read again instead of assumed, so the answer is false if the screen was hidden during the
    // steps above.
    return slot.get() != nullptr;
}

void GameSceneLayer::hide(Screen id)
{
    auto& slot = m_slots[size_t(id)];
    UIForm2* screen = slot.get();
    if (!screen) return;
    const Row& r = rows()[size_t(id)];
    if (id == Screen::MsgUI) GuideMgr::getSingleton().clearLock();
    // The order matters: the screen is detached while its pointer is known to be good, then the
    // slot is emptied, and the sprite groups are released last, when the screen no longer draws
    // from them.
    detachChild(screen);
    slot.reset();
    releaseGroups(r.release);
    // Puts the city music back after screens with their own track: JingJiUI loops 6.mp3 while open
    // and returns to 2.mp3 here. Rows without hideMusic leave the current track playing.
    if (r.hideMusic) SoundMgr::getSingleton().playBackgroundMusic(r.hideMusic, true);
    if (id == Screen::MsgUI_BuyNums)
        if (UIForm2* shop = this->slot(Screen::ShopUI)) shop->setEnabled(true);
}

void GameSceneLayer::showMsgUI2(const std::string& text, bool* noAsk, Module* module, int (Module::*member)(),
                                const std::string& tipsKey)
{
    // A question already on screen wins, and the new one is dropped without running its action.
    if (isShown(Screen::MsgUI2)) return;
    hideMsgUI();
    // When the flag is set the player has chosen not to be asked, so the action runs at once and
    // its result is told under tipsKey. A null flag means the question is always put.
    if (noAsk && *noAsk)
    {
        MsgUI2::runAndTell(module, member, tipsKey);
        return;
    }
    if (!show(Screen::MsgUI2)) return;
    if (MsgUI2* dialog = screen<MsgUI2>()) dialog->setText(text, noAsk, module, member, tipsKey);
}

} // namespace vrm
