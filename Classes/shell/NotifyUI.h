// NotifyUI: the notice bar. A see-through overlay that draws the first three floating notices of
// the chat module's queue over whatever screen is open, turns item-count changes into notices,
// and asks for the lost-connection message while the link to the game server is down.
#pragma once

#include "ui/UIForm2.h"

#include <array>

class KTLabelFX;

class NotifyUI : public UIForm2
{
public:
    static NotifyUI* create() { return make<NotifyUI>(); }
    ~NotifyUI() override;
    bool init() override;

    int onProc(int code, int a, long long b) override;
    void OnEnterFrame(float dt);

    // The opacity of a notice of that age and duration: in over the first half, out over the second.
    static int opacityAt(int age, int duration);
    // "您获得了名*5" and so on; empty when the change makes no notice.
    static std::string changeText(int itemId, long long change);

    KTLabelFX* label(int i) const { return m_labels[size_t(i)]; }
    static constexpr int kLabels = 3;

private:
    std::array<KTLabelFX*, kLabels> m_labels{};
};
