/*
 * Holds the one installed press gate and the one drop handler, both unowned, and decides for
 * ButtonLock which button may react.
 */
#include "ui/PressGate.h"

#include "ui/DropHandler.h"
#include "ui/UIButton2.h"

namespace
{
PressGate* g_gate = nullptr;
DropHandler* g_drop = nullptr;
} // namespace

void PressGate::install(PressGate* gate)
{
    g_gate = gate;
}

PressGate* PressGate::installed()
{
    return g_gate;
}

void DropHandler::install(DropHandler* handler)
{
    g_drop = handler;
}

DropHandler* DropHandler::installed()
{
    return g_drop;
}

void ButtonLock::set(UIButton2* button)
{
    m_button = button;
}

UIButton2* ButtonLock::holder() const
{
    UIButton2* b = m_button.get();
    if (!b) return nullptr;
    _UIButton* inner = b->innerButton();
    if (!inner || !inner->isEnabled() || !inner->visibleOnStage()) return nullptr;
    return b;
}

bool ButtonLock::letPress(UIButton2* button)
{
    // A lock whose button cannot be pressed yields null here, so it blocks nobody, and the next
    // press clears it.
    UIButton2* locked = holder();
    if (locked && locked != button) return false;
    clear();
    return true;
}
