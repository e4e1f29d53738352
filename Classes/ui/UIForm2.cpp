/*
 * Builds a screen's widgets and steers its touches. The add calls make a widget and hang it on the
 * given parent, or on the form when there is none; addButton also records the button, and
 * fingerDown searches that record for one that takes the touch. The winner stays in m_pressed, so
 * later moves, the lift or a cancel reach that same button wherever the finger has gone. A
 * callback in m_touchEnded takes the place of the button's release.
 */
#include "ui/UIForm2.h"

#include "engine/sheetframe.h"
#include "ui/DropHandler.h"
#include "ui/FrameEffects.h"
#include "ui/KTLabelFX.h"
#include "ui/UIImage2.h"
#include "ui/UIInput2.h"
#include "ui/UIThreeImage2.h"

#include <cstdio>

bool UIForm2::init()
{
    if (!engine::Control::init()) return false;
    setTouchEnabled(true);
    return true;
}

int UIForm2::onProc(int, int, long long)
{
    return 0;
}

void UIForm2::setBackImage(const std::string& frameName)
{
    if (!m_backImage)
    {
        m_backImage = engine::Sprite::withFrame(frameName);
        // On failure the pointer stays null and the form keeps its size, so the next call tries to
        // make the sprite again.
        if (!m_backImage) return;
        m_backImage->setAnchor(0, 0);
        addChild(m_backImage, 0);
    }
    else
        m_backImage->setFrame(frameName);
    setContentSize(m_backImage->contentSize());
}

std::string UIForm2::getNumString(long long n)
{
    return std::to_string(n);
}

std::string UIForm2::getTimeString(long long seconds)
{
    if (seconds < 0) seconds = 0;
    char buf[32];
    // The operators run left to right: 3725 gives 3725 / 3600 = 1, 3725 / 60 = 62 and 62 % 60 = 2,
    // then 5, so "01:02:05". Even the largest long long has only 16 digits of hours, which fits
    // the buffer.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

static engine::Node* place(engine::Node* parent, engine::Node* self)
{
    return parent ? parent : self;
}

UIButton2* UIForm2::addButton(engine::Node* parent, const std::string& frameName, UIButton2::Handler handler,
                              int z)
{
    UIButton2* b = UIButton2::create(frameName, std::move(handler));
    if (!b) return nullptr;
    place(parent, this)->addChild(b, z);
    // The entry is weak: the list keeps no button alive, and one that has gone reads as null,
    // which routable and buttons() pass over.
    m_buttons.emplace_back(b);
    // Asked at drop time, so the drag manager may be installed after the button was made.
    b->innerButton()->setDropHook(
        [](int dragId, _UIButton* source, _UIButton* target)
        {
            if (DropHandler* h = DropHandler::installed()) h->onDrag(dragId, source, target);
        });
    return b;
}

UIImage2* UIForm2::addImage(engine::Node* parent, const std::string& frameName, int z)
{
    UIImage2* img = UIImage2::create(frameName);
    img->setAnchor(0, 0);
    place(parent, this)->addChild(img, z);
    return img;
}

quorin::MapFont* UIForm2::addImgFont(engine::Node* parent, const quorin::MapFont::Font& glyphs, int size,
                                     int width, int align, int z)
{
    quorin::MapFont* font = quorin::MapFont::create(glyphs, size, width, align);
    if (!font) return nullptr;
    place(parent, this)->addChild(font, z);
    font->setAnchor(0, 0);
    return font;
}

KTLabelFX* UIForm2::addLabel(engine::Node* parent, const std::string& fontName, float fontSize,
                             engine::HAlign h, float width, float height, engine::VAlign v, int z)
{
    KTLabelFX* l = KTLabelFX::create("", fontName, fontSize, engine::Size(width, height), h, v);
    l->setAnchor(0, 0);
    place(parent, this)->addChild(l, z == 0 ? 1 : z);
    return l;
}

UIThreeImage2* UIForm2::addThreeImage2(engine::Node* parent, const std::string& frameName, int maxLength,
                                       engine::Rect capRect, bool vertical)
{
    UIThreeImage2* bar = UIThreeImage2::create(frameName, maxLength, capRect, vertical);
    place(parent, this)->addChild(bar, 0);
    return bar;
}

engine::Sprite* UIForm2::createAni(const std::string& name, int count, float delay)
{
    engine::Sprite* s = ui::makeLoopSprite(name, count, delay);
    if (s) addChild(s, 0);
    return s;
}

UIInput2* UIForm2::addInput(engine::Size size, const std::string& frameName)
{
    UIInput2* input = UIInput2::create(size, frameName);
    addChild(input, 0);
    return input;
}

std::vector<UIButton2*> UIForm2::buttons() const
{
    std::vector<UIButton2*> out;
    for (const auto& b : m_buttons)
        if (UIButton2* p = b.get()) out.push_back(p);
    return out;
}

// Accepts null, as a dead entry gives. It asks the inner button because showing and enabling a
// UIButton2 act on that one, not on the holder.
bool UIForm2::routable(const UIButton2* b)
{
    _UIButton* inner = b ? b->innerButton() : nullptr;
    return inner && inner->isVisible() && inner->isEnabled();
}

bool UIForm2::fingerDown(engine::Touch& touch)
{
    if (m_noTouch || !isEnabled() || !visibleOnStage()) return false;
    // Forgets the last press first, so when no button takes this touch its moves and lift go to
    // none.
    m_pressed.reset();
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it)
    {
        UIButton2* b = it->get();
        if (!routable(b)) continue;
        // A button may still refuse, for instance on a transparent pixel of its mask; the search
        // then goes on to the one added before it.
        if (b->innerButton()->fingerDown(touch))
        {
            m_pressed = b;
            break;
        }
    }
    // Shown and enabled, the form keeps every touch from what lies behind it.
    return true;
}

void UIForm2::fingerMove(engine::Touch& touch)
{
    if (UIButton2* b = m_pressed.get()) b->innerButton()->fingerMove(touch);
}

void UIForm2::fingerUp(engine::Touch& touch)
{
    engine::Ptr<UIForm2> keep(this); // a handler may close this form
    // A strong hold taken before m_pressed is cleared, so the button outlasts a handler that
    // removes it.
    engine::Ptr<UIButton2> pressed(m_pressed.get());
    m_pressed.reset();
    if (m_touchEnded)
    {
        // The press ends without firing, so the button is not left held down.
        if (pressed) pressed->innerButton()->fingerCancel(touch);
        // Runs a copy, because the callback may call setTouchEnded and so replace the function
        // that is still executing.
        std::function<void()> fn = m_touchEnded;
        fn();
        return;
    }
    if (pressed) pressed->innerButton()->fingerUp(touch);
}

void UIForm2::fingerCancel(engine::Touch& touch)
{
    // Only the press this form routed: a finger that reached a button directly is not ours.
    if (UIButton2* b = m_pressed.get()) b->innerButton()->fingerCancel(touch);
    m_pressed.reset();
}

std::string UIForm2::describe() const
{
    return "UIForm2";
}
