// LoadingUI: the loading form of the boot scene: one progress bar that grows as the sprite groups
// come in. It never registers with the notification hub.
#pragma once

#include "ui/UIForm2.h"

class UIThreeImage2;

// What the loading form may tell the scene that shows it (the boot scene).
class LoadingOwner
{
public:
    virtual ~LoadingOwner() = default;
    virtual void onDateEnd() = 0;
};

class LoadingUI : public UIForm2
{
public:
    static constexpr const char* kBarImage = "ui_loading_img.png";
    static constexpr int kBarLength = 535;

    static LoadingUI* create() { return make<LoadingUI>(); }
    bool init() override;

    // Fraction 0..1 of the sprite groups loaded; 0 hides the bar.
    void refresh(float fraction);

    // Answers 1 for every code; on 2 (data complete) it tells the owner.
    int onProc(int code, int a, long long b) override;

    void setOwner(LoadingOwner* owner) { m_owner = owner; }
    LoadingOwner* owner() const { return m_owner; }
    UIThreeImage2* bar() const { return m_bar; }

private:
    UIThreeImage2* m_bar = nullptr;
    LoadingOwner* m_owner = nullptr;
};
