// MainUI: the main city, the hub the player returns to between all other screens. A city picture
// with the player's header (name, VIP, level, experience, coins, ingots, energy and stamina), the
// newest chat line, one button per feature (hidden or moved by the player's level), hint effects
// on buttons that have something to do, and the tutorial's entry for the later steps. Its header
// is redrawn once a second.
#pragma once

#include "Module/Mod_Chat.h"
#include "shell/GameSceneLayer.h"
#include "ui/UIForm2.h"

class KTLabelFX;
class UIImage2;
class UIThreeImage2;

// The city's buttons, by what they open.
enum class CityButton : int
{
    Chat,
    Masks,         // pressBtn_MianJu
    Campaign,      // pressBtn_ZhanYi
    Elite,         // pressBtn_ShiLian
    Souls,         // pressBtn_JiangHun
    Equipment,     // pressBtn_Equ
    Troops,        // pressBtn_BingZhong
    Portrait,      // pressBtn_Base: the status panel
    ServerWeek,    // pressBtn_kfhd
    FirstRecharge, // pressBtn_ShouChong
    Online,        // pressBtn_zxlb
    Tasks,         // pressBtn_tzsl
    LoginReward,   // pressBtn_Dllb
    Hub,           // pressBtn_HuoDong
    Generals,      // pressBtn_WuJiang
    Bag,           // pressBtn_Bag
    Formation,     // pressBtn_BuZhen
    Mail,          // pressBtn_YouJian
    Friends,       // pressBtn_HaoYou
    Shop,          // pressBtn_Shop
    Count
};

class MainUI : public UIForm2, public vrm::ScreenGuide
{
public:
    static MainUI* create() { return make<MainUI>(); }
    ~MainUI() override;

    bool init() override;
    int onProc(int code, int sub, long long value) override;

    // The 1 s redraw.
    void refresh(float dt);
    void showChat(const Mod_Chat::Chat& chat);
    // The level-up effect.
    void showSJ();
    void hideSJ();

    // Starts a later tutorial step once the level has unlocked it, then the level gates.
    void guide() override;
    void refreshGuideOpenBtn();

    bool bFightTips() const;
    bool bEquTips() const;
    bool bHunTips() const;
    bool bBingzhongTips() const;
    bool bHuoDongTips() const;
    bool bShilianTips();

    // Navigation, one handler per button.
    void pressBtn_Chat(_UIButton*, engine::ControlEvent);
    void pressBtn_ZhanYi(_UIButton*, engine::ControlEvent);
    void pressBtn_ShiLian(_UIButton*, engine::ControlEvent);
    void pressBtn_MianJu(_UIButton*, engine::ControlEvent);
    void pressBtn_JiangHun(_UIButton*, engine::ControlEvent);
    void pressBtn_Equ(_UIButton*, engine::ControlEvent);
    void pressBtn_BingZhong(_UIButton*, engine::ControlEvent);
    void pressBtn_BuZhen(_UIButton*, engine::ControlEvent);
    void pressBtn_HuoDong(_UIButton*, engine::ControlEvent);
    void pressBtn_WuJiang(_UIButton*, engine::ControlEvent);
    void pressBtn_Bag(_UIButton*, engine::ControlEvent);
    void pressBtn_Shop(_UIButton*, engine::ControlEvent);
    void pressBtn_tzsl(_UIButton*, engine::ControlEvent);
    void pressBtn_kfhd(_UIButton*, engine::ControlEvent);
    void pressBtn_zxlb(_UIButton*, engine::ControlEvent);
    void pressBtn_Dllb(_UIButton*, engine::ControlEvent);
    void pressBtn_ShouChong(_UIButton*, engine::ControlEvent);
    void pressBtn_Base(_UIButton*, engine::ControlEvent);
    void pressBtn_HaoYou(_UIButton*, engine::ControlEvent);
    void pressBtn_YouJian(_UIButton*, engine::ControlEvent);

    // The button of a feature; null for the server-week button when no week runs.
    UIButton2* button(CityButton b) const { return m_buttons[size_t(b)]; }
    KTLabelFX* chatLine() const { return m_chatLine; }
    KTLabelFX* eliteCount() const { return m_eliteCount; }
    engine::Sprite* levelUpEffect() const { return m_levelUp.get(); }

private:
    void buildCity();
    void buildBuildings();
    void buildHeader();
    void buildTopRow();
    void buildBottomRow();
    void buildDecorations();
    void setHeaderTexts();
    void setExpBar();
    void setOnlineState();
    void setTaskEffect();
    void setMailEffect();
    void setLoginRewardEffect();
    void setFirstRechargeState();
    void announcePendingGeneral();
    // Whether the tutorial may start a step on this city now: nothing is open over it and the
    // button the step leads to is shown.
    bool guideCanStart(int step) const;
    UIButton2* add(CityButton b, engine::Node* parent, const std::string& frame,
                   void (MainUI::*fn)(_UIButton*, engine::ControlEvent));

    UIButton2* m_buttons[size_t(CityButton::Count)] = {};
    KTLabelFX* m_chatLine = nullptr;
    KTLabelFX* m_name = nullptr;
    KTLabelFX* m_level = nullptr;
    KTLabelFX* m_coins = nullptr;
    KTLabelFX* m_ingots = nullptr;
    KTLabelFX* m_energy = nullptr;
    KTLabelFX* m_stamina = nullptr;
    KTLabelFX* m_onlineLabel = nullptr;
    KTLabelFX* m_maskCount = nullptr;
    KTLabelFX* m_eliteCount = nullptr;
    KTLabelFX* m_taskCount = nullptr;
    UIImage2* m_maskBubble = nullptr;
    UIImage2* m_eliteBubble = nullptr;
    UIImage2* m_taskBadge = nullptr;
    UIImage2* m_vip = nullptr;
    UIThreeImage2* m_energyBar = nullptr;
    UIThreeImage2* m_staminaBar = nullptr;
    UIThreeImage2* m_expBar = nullptr;
    engine::Weak<engine::Sprite> m_levelUp;
    int m_width = 0;
    int m_height = 0;
};
