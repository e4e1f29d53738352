// vrm::GameSceneLayer: the screen router. The one layer of the game scene (whatever runs when no
// battle and no boot does): every out-of-battle screen is its child, opened and closed only
// through its show and hide operations, one pair per screen. It also pumps the modules once a
// frame, registers the bitmap fonts, answers the back key and hosts the notice bar.
#pragma once

#include "engine/base.h"
#include "engine/inputlayer.h"
#include "quorin/MapFont.h"
#include "shell/ScreenList.h"

#include <array>
#include <string>

class Module;
class NotifyUI;
class UIForm2;

#define KV_DECLARE_SCREEN_CLASS(cls, show, hide) class cls;
KV_GAME_SCREENS(KV_DECLARE_SCREEN_CLASS)
#undef KV_DECLARE_SCREEN_CLASS

namespace vrm
{

// One id per slot, in slot order.
enum class Screen : int
{
#define KV_SCREEN_ID(cls, show, hide) cls,
    KV_GAME_SCREENS(KV_SCREEN_ID)
#undef KV_SCREEN_ID
        Count
};
constexpr int kScreenCount = int(Screen::Count);

// The slot id of a screen class: ScreenOf<BagUI>::id.
template <class T> struct ScreenOf;
#define KV_SCREEN_OF(cls, show, hide)                                                                        \
    template <> struct ScreenOf<::cls>                                                                       \
    {                                                                                                        \
        static constexpr Screen id = Screen::cls;                                                            \
    };
KV_GAME_SCREENS(KV_SCREEN_OF)
#undef KV_SCREEN_OF

// The tutorial hook the router calls right after showing the main city, the map and the stage
// popup; those screens implement it.
class ScreenGuide
{
public:
    virtual ~ScreenGuide() = default;
    virtual void guide() = 0;
};

// Builds the screen of a slot, or null while that screen is not part of the game yet (or its init
// fails). mode is the show's argument (the mask screen's page). Each screen adds its case to
// ScreenFactories.cpp.
UIForm2* createScreen(Screen id, int mode);

class GameSceneLayer : public engine::InputLayer
{
public:
    // A new scene with a fresh layer replaces the running scene (or starts as the first one).
    static void show();
    static GameSceneLayer* create();
    ~GameSceneLayer() override;

    bool init() override;

    // --- screens ---
    // Opens a screen unless it is open: its sprite groups, the screen, its z, sounds and tutorial
    // hook. False when the screen is (still) closed afterwards.
    bool show(Screen id, int mode = 0);
    // Closes an open screen: unregisters it from the notification hub, detaches it, releases its
    // groups, and switches the music back where its row says so.
    void hide(Screen id);
    // The open screen of a slot, or null.
    UIForm2* slot(Screen id) const { return m_slots[size_t(id)].get(); }
    bool isShown(Screen id) const { return slot(id) != nullptr; }
    // The open screen of a class, or null; the caller includes the screen's header.
    template <class T> T* screen() const { return static_cast<T*>(slot(ScreenOf<T>::id)); }
    static const char* screenName(Screen id);

#define KV_SCREEN_OPS(cls, showName, hideName)                                                               \
    void showName()                                                                                          \
    {                                                                                                        \
        show(Screen::cls);                                                                                   \
    }                                                                                                        \
    void hideName()                                                                                          \
    {                                                                                                        \
        hide(Screen::cls);                                                                                   \
    }
    KV_GAME_SCREENS(KV_SCREEN_OPS)
#undef KV_SCREEN_OPS
    // The mask screen: mode 1 opens it on the rob list of the mask being robbed.
    void showMianjuUI(int mode)
    {
        show(Screen::MianjuUI, mode);
    }
    // The confirmation whose OK runs member on module (see UIMgr::showMsg2).
    void showMsgUI2(const std::string& text, bool* noAsk, Module* module, int (Module::*member)(),
                    const std::string& tipsKey);

    NotifyUI* notifyUI() const
    {
        return m_notify.get();
    }

    // Detaches a child after unregistering it from the notification hub (null does nothing).
    void detachChild(engine::Node* node);

    // The glyph map of "0".."9" as "<name><digit>.png", with '+' "<name>p.png" and '-'
    // "<name>s.png" when signs is set.
    static void initMapFont_num(quorin::MapFont::Font& glyphs, const std::string& name, bool signs);
    // The game's bitmap fonts; a second call registers nothing new.
    static void registerFonts();

    // The back key asks whether to quit; the menu key does nothing.
    bool backKey() override;
    bool menuKey() override
    {
        return true;
    }
    void update(float dt) override;

private:
    GameSceneLayer() = default;

    std::array<engine::Weak<UIForm2>, kScreenCount> m_slots;
    engine::Weak<NotifyUI> m_notify;
};

} // namespace vrm
