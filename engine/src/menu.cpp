/*
 * Builds menu items and routes a finger's touch to them. Menu takes a touch when it lands on a
 * usable item and then follows it: moving changes which item is pressed, lifting triggers that
 * item, cancelling just unpresses it. m_tracking and m_pressed carry this state between the calls.
 */
#include "engine/menu.h"

namespace engine
{
namespace
{
// A failed init() gives up the new object. Otherwise its reference goes to the release pool, so
// the caller must add or retain it to keep it.
template <class T> T* finish(T* made)
{
    if (!made->init())
    {
        made->release();
        return nullptr;
    }
    made->releaseLater();
    return made;
}
} // namespace

MenuItem* MenuItem::make(Callback callback)
{
    MenuItem* item = finish(new MenuItem());
    if (item) item->setCallback(std::move(callback));
    return item;
}

void MenuItem::trigger()
{
    if (!m_enabled || !m_callback) return;
    Ptr<MenuItem> keep(this); // the callback may remove the item
    // Called through a copy, so a callback that replaces the item's own callback does not destroy
    // the function while it runs.
    Callback cb = m_callback;
    cb(this);
}

std::string MenuItem::describe() const
{
    return "MenuItem";
}

ImageMenuItem* ImageMenuItem::make(Node* normal, Node* pressedImage, Node* disabled, Callback callback)
{
    ImageMenuItem* item = finish(new ImageMenuItem());
    if (!item) return nullptr;
    item->setCallback(std::move(callback));
    item->setImages(normal, pressedImage, disabled);
    return item;
}

void ImageMenuItem::setImages(Node* normal, Node* pressedImage, Node* disabled)
{
    // An image that is passed in again is detached here too, because addChild() refuses a node
    // that has a parent. For the same reason the three images must be different nodes.
    for (Ptr<Node>* p : {&m_normal, &m_pressedImage, &m_disabled})
        if (*p) (*p)->leaveParent();
    m_normal = normal;
    m_pressedImage = pressedImage;
    m_disabled = disabled;
    for (Node* n : {normal, pressedImage, disabled})
    {
        if (!n) continue;
        n->setAnchor(0, 0);
        n->setPosition(0, 0);
        addChild(n);
    }
    setContentSize(normal ? normal->contentSize() : Size());
    show();
}

void ImageMenuItem::show()
{
    // A missing pressed or disabled image falls back to the normal one.
    Node* want = m_normal.get();
    if (!isEnabled() && m_disabled)
        want = m_disabled.get();
    else if (isEnabled() && isPressed() && m_pressedImage)
        want = m_pressedImage.get();
    for (Node* n : {m_normal.get(), m_pressedImage.get(), m_disabled.get()})
        if (n) n->setVisible(n == want);
}

void ImageMenuItem::press()
{
    MenuItem::press();
    show();
}

void ImageMenuItem::unpress()
{
    MenuItem::unpress();
    show();
}

void ImageMenuItem::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    show();
}

std::string ImageMenuItem::describe() const
{
    std::string d = "ImageMenuItem";
    if (m_normal) d += " [" + m_normal->describe() + "]";
    return d;
}

Menu* Menu::make()
{
    return finish(new Menu());
}

bool Menu::init()
{
    if (!Control::init()) return false;
    setTouchEnabled(true);
    return true;
}

MenuItem* Menu::itemAt(const Touch& touch) const
{
    Vec2 p = toLocal(touch.location());
    const auto& kids = children();
    // Goes from the last child to the first, because later children are drawn on top.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->hitRect().contains(p)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item)
{
    MenuItem* old = m_pressed.get();
    // Keeps press() from being repeated while the finger moves within one item. A null item means
    // the finger has slid off.
    if (old == item) return;
    if (old) old->unpress();
    m_pressed = item;
    if (item) item->press();
}

void Menu::endTracking()
{
    m_tracking = false;
    m_pressed.reset();
}

bool Menu::fingerDown(Touch& touch)
{
    if (m_tracking || !isEnabled() || !isShown()) return false;
    MenuItem* item = itemAt(touch);
    if (!item) return false;
    m_tracking = true;
    select(item);
    return true;
}

void Menu::fingerMove(Touch& touch)
{
    if (m_tracking) select(itemAt(touch));
}

void Menu::fingerUp(Touch& touch)
{
    if (!m_tracking) return;
    // Tracking ends before trigger(), so the callback finds the menu idle. The local Ptr keeps the
    // item once m_pressed is cleared.
    Ptr<MenuItem> item(m_pressed.get());
    if (item) item->unpress();
    endTracking();
    if (item) item->trigger();
}

void Menu::fingerCancel(Touch&)
{
    if (!m_tracking) return;
    if (MenuItem* item = m_pressed.get()) item->unpress();
    endTracking();
}

std::string Menu::describe() const
{
    return "Menu";
}

} // namespace engine
