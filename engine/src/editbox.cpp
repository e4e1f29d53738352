/*
 * Implements a one-line text box on top of the shared TextInput focus. Lifting a finger on the box
 * calls beginEditing, which takes the focus, starts the blinking caret and puts an Outside target
 * in the touch router. Typed text then arrives through textInserted, textComposed and
 * backspacePressed, goes into m_field, and refresh lays out label, caret and underline from it.
 * Editing ends through focusLost, which undoes what beginEditing set up; endEditing only gives up
 * the focus to get there. Code that alters m_field has to call refresh for the change to show.
 */
#include "engine/editbox.h"

#include "engine/director.h"
#include "engine/nineslice.h"
#include "engine/renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine
{
namespace
{
constexpr float kPadding = 6;
constexpr float kCaretWidth = 1.5f;
constexpr float kBlink = 0.5f;

bool isDigitsOnly(EditBox::Keyboard mode)
{
    return mode == EditBox::Keyboard::Numeric || mode == EditBox::Keyboard::Phone ||
           mode == EditBox::Keyboard::Decimal;
}

// Filters character by character without checking the number's form: "a1-2.5" becomes "1-2.5" with
// decimal and "125" without.
std::string keepDigits(std::string_view text, bool decimal)
{
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || (decimal && (c == '.' || c == '-'))) out += c;
    return out;
}
} // namespace

// Sees every finger first without taking any, so a finger that lands elsewhere ends the editing.
class EditBox::Outside : public TouchTarget
{
public:
    explicit Outside(EditBox* box) : m_box(box) {}
    bool fingerDown(Touch& touch) override
    {
        if (!m_box->holdsFinger(touch)) m_box->endEditing();
        return false;
    }

private:
    // Not owned: the box holds this object in m_outside and so outlives it.
    EditBox* m_box;
};

EditBox* EditBox::make(Size size, Node* background)
{
    auto* box = new EditBox();
    if (!box->init())
    {
        box->release();
        return nullptr;
    }
    box->setContentSize(size);
    if (background)
    {
        box->m_background = background;
        background->setAnchor(0, 0);
        background->setPosition(0, 0);
        if (dynamic_cast<NineSlice*>(background)) background->setContentSize(size);
        box->addChild(background, -1);
    }
    box->refresh();
    box->releaseLater();
    return box;
}

EditBox::~EditBox() = default;

bool EditBox::init()
{
    if (!Control::init()) return false;
    setContentSize(Size());
    m_label = Label::make("", 20);
    if (!m_label) return false;
    m_label->setAnchor(0, 0.5f);
    addChild(m_label, 1);
    m_caret = ColorLayer::make(Color4{255, 255, 255, 255}, Size(kCaretWidth, 20));
    if (!m_caret) return false;
    m_caret->setVisible(false);
    addChild(m_caret, 2);
    m_underline = ColorLayer::make(Color4{255, 255, 255, 255}, Size(0, 1));
    // Never added to the box: it only measures parts of the text for the caret and underline.
    m_measure = Label::make("", 20);
    if (!m_underline || !m_measure) return false;
    m_underline->setVisible(false);
    addChild(m_underline, 2);
    setTouchEnabled(true);
    return true;
}

void EditBox::setText(const std::string& text)
{
    std::string before = m_field.text();
    m_field.setText(text);
    refresh();
    // Compared after the field has taken the text, so onChange runs only if the stored text really
    // differs.
    if (m_field.text() != before && onChange) onChange(this, m_field.text());
}

std::string EditBox::shownText() const
{
    std::string shown = m_field.shown();
    return shown.empty() ? m_placeholder : shown;
}

void EditBox::setPlaceholder(const std::string& text)
{
    m_placeholder = text;
    refresh();
}

void EditBox::setMaxChars(int chars)
{
    m_field.setMaxChars(chars);
}

void EditBox::setTextKind(TextKind flag)
{
    m_flag = flag;
    m_field.setPassword(flag == TextKind::Password);
    refresh();
}

void EditBox::setFontSize(float size)
{
    m_label->setFontSize(size);
    m_measure->setFontSize(size);
    m_caret->setContentSize(Size(kCaretWidth, size));
    refresh();
}

void EditBox::setFontColor(Color3 c)
{
    m_fontColor = c;
    m_caret->setColor(c);
    m_underline->setColor(c);
    refresh();
}

void EditBox::setPlaceholderColor(Color3 c)
{
    m_placeholderColor = c;
    refresh();
}

void EditBox::refresh()
{
    // Nothing can be laid out until init has made the label.
    if (!m_label) return;
    bool empty = m_field.shown().empty();
    m_label->setText(shownText());
    m_label->setColor(empty ? m_placeholderColor : m_fontColor);
    Size s = contentSize();
    // A text longer than the box keeps its end in view; the box clips the rest.
    float room = s.width - 2 * kPadding;
    float width = empty ? 0 : m_label->textWidth();
    // In a box 100 wide, room is 88. A text of width 50 starts at 6; one of width 120 starts at 6
    // + 88 - 120 = -26 and ends at 94, just before the right padding. A placeholder counts as
    // width 0, so it is never shifted.
    float x = kPadding + (width > room ? room - width : 0);
    m_label->setPosition(x, s.height / 2);

    // The composition is underlined, and the caret stands at the input method's cursor in it.
    float caret = width;
    const std::string& composing = m_field.composition();
    m_underline->setVisible(!composing.empty());
    if (!composing.empty())
    {
        std::string shown = m_field.shown();
        // The composition is the tail of the shown text: with "abcde" shown and "de" composing,
        // "abc" is committed.
        std::string committed = shown.substr(0, shown.size() - composing.size());
        m_measure->setFontSize(m_label->fontSize());
        m_measure->setText(committed);
        // start is where the composition begins; the underline runs from there to the end of the
        // text.
        float start = committed.empty() ? 0 : m_measure->textWidth();
        m_measure->setText(committed +
                           composing.substr(0, utf8Prefix(composing, m_field.compositionCursor())));
        // The text up to the input method's cursor was measured just above; at cursor 0 the caret
        // stands at the start of the composition.
        caret = m_field.compositionCursor() > 0 ? m_measure->textWidth() : start;
        m_underline->setContentSize(Size(width - start, 1));
        m_underline->setPosition(x + start, s.height / 2 - m_label->fontSize() / 2 - 2);
    }
    m_caret->setAnchor(0, 0.5f);
    m_caret->setPosition(x + caret + 1, s.height / 2);
}

void EditBox::changed()
{
    refresh();
    if (onChange) onChange(this, m_field.text());
}

bool EditBox::isEditing() const
{
    return TextInput::instance().focused() == this;
}

void EditBox::beginEditing()
{
    // A second call while editing would start over and run onBegin again.
    if (isEditing() || !isEnabled()) return;
    TextInput::instance().focus(this);
    if (!m_outside) m_outside = std::make_unique<Outside>(this);
    TouchRouter::instance().addTarget(m_outside.get(), INT_MIN, false);

    // The input method shows its candidates below the box.
    float x0, y0, x1, y1;
    Vec2 lo = toWorld(Vec2(0, 0)), hi = toWorld(Vec2(contentSize().width, contentSize().height));
    Director::instance().designToWindow(lo.x, lo.y, x0, y0);
    Director::instance().designToWindow(hi.x, hi.y, x1, y1);
    // Window y runs down, so the box's top edge gives the smaller y1. A box from (100, 100) to
    // (300, 140) in a 450 high window at scale 1 gives y0 = 350 and y1 = 310, so the area is at
    // (100, 310), 200 wide and 40 high.
    TextInput::instance().setCandidateArea(int(x0), int(y1), int(x1 - x0), int(y0 - y1));

    m_caret->setVisible(true);
    // Toggles every half second, starting from the visible caret set above.
    startTimer(
        "caret", [this](float) { m_caret->setVisible(!m_caret->isVisible()); }, kBlink, Ticker::kForever,
        kBlink);
    if (onBegin) onBegin(this);
}

void EditBox::endEditing()
{
    // Releasing the focus comes back through focusLost, which does the rest.
    TextInput::instance().release(this);
}

void EditBox::focusLost()
{
    if (m_outside) TouchRouter::instance().removeTarget(m_outside.get());
    // Drops an unfinished composition; text already committed stays. It must come before refresh,
    // or the underline would remain.
    m_field.compose("", 0);
    stopTimer("caret");
    m_caret->setVisible(false);
    refresh();
    if (onEnd) onEnd(this);
}

bool EditBox::fingerDown(Touch& touch)
{
    if (!holdsFinger(touch) || !isEnabled() || !isShown()) return false;
    m_pressed = true;
    return true;
}

void EditBox::fingerUp(Touch& touch)
{
    // The box takes the focus on the lift, and only if the press began on it and the finger is
    // still there.
    if (!m_pressed) return;
    m_pressed = false;
    if (holdsFinger(touch)) beginEditing();
}

void EditBox::fingerCancel(Touch&)
{
    m_pressed = false;
}

void EditBox::textInserted(std::string_view text)
{
    std::string in = isDigitsOnly(m_mode) ? keepDigits(text, m_mode == Keyboard::Decimal) : std::string(text);
    // Read before insert can end the composition. Had there been one, the box must be laid out
    // again even if the filter left nothing to insert.
    bool had = !m_field.composition().empty();
    if (m_field.insert(in) || had) changed();
}

void EditBox::textComposed(std::string_view text, int cursor)
{
    m_field.compose(text, cursor);
    // Composing text is not final, so it is shown without calling onChange.
    refresh();
}

void EditBox::backspacePressed()
{
    if (m_field.backspace()) changed();
}

void EditBox::returnPressed()
{
    // onReturn may close the screen and drop the box, yet endEditing still has to run on it.
    Ptr<EditBox> keep(this);
    if (onReturn) onReturn(this);
    endEditing();
}

void EditBox::leaveStage()
{
    // Done first, so that neither the focus nor the router's Outside target stays with a box that
    // is off the stage.
    endEditing();
    Control::leaveStage();
}

void EditBox::drawTree(Renderer& r, const Transform& parentWorld, uint8_t parentOpacity, Color3 parentColor)
{
    if (!isVisible()) return;
    Transform world = parentWorld * toParentTransform();
    Vec2 lo = world.apply(Vec2(0, 0)), hi = world.apply(Vec2(contentSize().width, contentSize().height));
    // A mirrored box swaps its corners, so the rectangle is built from the smaller ones and
    // absolute sizes.
    r.pushClip(
        Rect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)));
    // Takes parentWorld, not world: the node applies its own transform itself, and passing world
    // would apply it twice.
    Control::drawTree(r, parentWorld, parentOpacity, parentColor);
    r.popClip();
}

std::string EditBox::describe() const
{
    return "EditBox \"" + shownText() + "\"";
}

} // namespace engine
