// HuoDeWuJiangUI: the popup that announces a general who has just joined the player: portrait,
// troop kind, name with the player's level, fight power, the four figures at that level with the
// bonuses they give his troops, and his two descriptions. Its OK closes it.
#pragma once

#include "ui/UIForm2.h"

#include <string>

class KTLabelFX;
class UIImage2;

class HuoDeWuJiangUI : public UIForm2
{
public:
    // The general the next popup announces; the city sets it before opening the popup.
    static void announce(int generalId) { s_generalId = generalId; }
    static int announced() { return s_generalId; }

    // Touches reach the popup before the city under it.
    static constexpr int kTouchPriority = -30;

    // The texts of the four figure rows (attack, life, defence, command) and their bonuses.
    struct Figures
    {
        std::string value[4];
        std::string bonus[4];
    };
    // property: attack, defence, life, troops at the player's level; unique: the unique weapon's
    // attack, defence and life.
    static Figures figures(const int property[4], const int unique[3]);

    static HuoDeWuJiangUI* create() { return make<HuoDeWuJiangUI>(); }
    bool init() override;

    void clickOk(_UIButton*, engine::ControlEvent);

    KTLabelFX* nameLabel() const { return m_name; }
    KTLabelFX* fightLabel() const { return m_fight; }
    KTLabelFX* figureLabel(int row) const { return m_figure[row]; }
    KTLabelFX* bonusLabel(int row) const { return m_bonus[row]; }
    UIImage2* typeImage() const { return m_type; }
    UIButton2* okButton() const { return m_ok; }

private:
    static inline int s_generalId = 0;

    UIImage2* m_portrait = nullptr;
    UIImage2* m_type = nullptr;
    KTLabelFX* m_name = nullptr;
    KTLabelFX* m_fight = nullptr;
    KTLabelFX* m_figure[4] = {};
    KTLabelFX* m_bonus[4] = {};
    KTLabelFX* m_describe = nullptr;
    KTLabelFX* m_describe2 = nullptr;
    UIButton2* m_ok = nullptr;
};
