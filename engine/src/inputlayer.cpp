/*
 * Keeps a layer's touch and key registrations in step with its settings while it is on stage. The
 * setters store the new value and, on stage, call listen(), which works out from the stored fields
 * where the layer belongs. Off stage a setting is just stored, and enterStage() applies it later.
 */
#include "engine/inputlayer.h"

namespace engine
{

InputLayer* InputLayer::make()
{
    auto* l = new InputLayer();
    if (!l->init())
    {
        l->release();
        return nullptr;
    }
    l->releaseLater();
    return l;
}

void InputLayer::listen()
{
    // Registering again only updates a registration, so the layer keeps its place among equals.
    auto& touches = TouchRouter::instance();
    // The registration of the other mode goes first, so a change of mode does not leave the layer
    // registered both ways.
    if (!m_touch || m_mode == TouchMode::OneFinger) touches.removeMultiTarget(this);
    if (!m_touch || m_mode == TouchMode::AllFingers) touches.removeTarget(this);
    if (m_touch && m_mode == TouchMode::AllFingers) touches.addMultiTarget(this, m_priority);
    if (m_touch && m_mode == TouchMode::OneFinger) touches.addTarget(this, m_priority, m_swallows);
    if (m_keys)
        KeyRouter::instance().addTarget(this);
    else
        KeyRouter::instance().removeTarget(this);
}

void InputLayer::stopListening()
{
    // Withdraws from all three lists whatever the flags say, and keeps the flags, so the next
    // enterStage() registers the same way again.
    TouchRouter::instance().removeTarget(this);
    TouchRouter::instance().removeMultiTarget(this);
    KeyRouter::instance().removeTarget(this);
}

void InputLayer::setTouchEnabled(bool on)
{
    m_touch = on;
    if (isOnStage()) listen();
}

void InputLayer::setTouchMode(TouchMode mode)
{
    m_mode = mode;
    if (isOnStage()) listen();
}

void InputLayer::setTouchPriority(int priority)
{
    m_priority = priority;
    if (isOnStage()) listen();
}

void InputLayer::setSwallowsTouches(bool on)
{
    m_swallows = on;
    if (isOnStage()) listen();
}

void InputLayer::setKeysEnabled(bool on)
{
    m_keys = on;
    if (isOnStage()) listen();
}

void InputLayer::enterStage()
{
    // Before the children, as every touch target does.
    listen();
    Layer::enterStage();
}

void InputLayer::leaveStage()
{
    stopListening();
    Layer::leaveStage();
}

std::string InputLayer::describe() const
{
    return "InputLayer";
}

} // namespace engine
