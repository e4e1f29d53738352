// BaseUI: the status panel that the city's portrait opens over the city: the player's name and VIP
// level, level, experience, honour, ingots, coins, and stamina and energy with the time to their
// next and to their full regeneration, redrawn every second; two "+" buttons buy stamina or
// energy for ingots.
#pragma once

#include "ui/UIForm2.h"

class KTLabelFX;

class BaseUI : public UIForm2
{
public:
    // Stamina and energy regenerate by this much each kRegenSeconds, up to kRegenCap.
    static constexpr int kRegenCap = 150;
    static constexpr int kRegenStep = 5;
    static constexpr int kRegenSeconds = 1200;
    static constexpr int kLabels = 12;

    struct RegenTimes
    {
        long long next = 0; // seconds to the next step
        long long full = 0; // seconds until the cap is reached
    };
    // From the current value and the milliseconds left on the shared regeneration timer.
    static RegenTimes regenTimes(int value, long long msLeft);
    // Today's purchases of a kind (Mod_User's kBuyStamina or kBuyEnergy) from the daily marks.
    static int purchasesToday(int kind, int dailyMarks);

    static BaseUI* create() { return make<BaseUI>(); }
    ~BaseUI() override;
    bool init() override;

    void refresh(float dt);
    void close(_UIButton*, engine::ControlEvent);
    void add1(_UIButton*, engine::ControlEvent); // stamina
    void add2(_UIButton*, engine::ControlEvent); // energy

    KTLabelFX* label(int i) const { return m_labels[i]; }
    UIButton2* staminaButton() const { return m_addStamina; }
    UIButton2* energyButton() const { return m_addEnergy; }
    UIButton2* okButton() const { return m_ok; }

private:
    void buy(int kind);
    void setBuyButtons();

    KTLabelFX* m_labels[kLabels] = {};
    UIButton2* m_addStamina = nullptr;
    UIButton2* m_addEnergy = nullptr;
    UIButton2* m_ok = nullptr;
};
