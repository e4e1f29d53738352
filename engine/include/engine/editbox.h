// A single-line text entry: a background, the entered text or a placeholder, and while it has the
// keyboard focus a caret and the input method's composition. A tap opens the text input; Return,
// a tap elsewhere or endEditing() closes it. The length limit counts characters.
#pragma once

#include "engine/control.h"
#include "engine/label.h"
#include "engine/textinput.h"

#include <functional>
#include <memory>

namespace engine
{

class EditBox : public Control, public TextReceiver
{
public:
    enum class Keyboard
    {
        Any,
        Email,
        Numeric,
        Phone,
        Url,
        Decimal,
        SingleLine,
    };
    // Password masks what is shown; the others only hint the keyboard.
    enum class TextKind
    {
        Password,
        Sensitive,
        InitialCapsWord,
        InitialCapsSentence,
        AllCaps,
    };
    enum class EnterKey
    {
        Default,
        Done,
        Send,
        Search,
        Go,
    };

    // background: drawn at the box's size when it can stretch; may be null.
    static EditBox* make(Size size, Node* background = nullptr);
    bool init() override;

    void setText(const std::string& text);
    const std::string& text() const { return m_field.text(); }
    // What the box shows now: the masked or clear text and the composition, or the placeholder.
    std::string shownText() const;
    void setPlaceholder(const std::string& text);
    const std::string& placeholder() const { return m_placeholder; }
    void setMaxChars(int chars);
    int maxChars() const { return m_field.maxChars(); }
    void setTextKind(TextKind flag);
    TextKind textKind() const { return m_flag; }
    void setKeyboard(Keyboard mode) { m_mode = mode; }
    Keyboard keyboard() const { return m_mode; }
    void setEnterKey(EnterKey key) { m_return = key; }
    EnterKey enterKey() const { return m_return; }

    void setFontSize(float size);
    void setFontColor(Color3 c);
    void setPlaceholderColor(Color3 c);
    Label* label() const { return m_label; }
    Node* background() const { return m_background.get(); }

    void beginEditing();
    void endEditing();
    bool isEditing() const;

    // Told as they happen; any may be empty.
    std::function<void(EditBox*)> onBegin;
    std::function<void(EditBox*, const std::string& text)> onChange;
    std::function<void(EditBox*)> onReturn;
    std::function<void(EditBox*)> onEnd;

    bool fingerDown(Touch& touch) override;
    void fingerUp(Touch& touch) override;
    void fingerCancel(Touch& touch) override;

    void textInserted(std::string_view text) override;
    void textComposed(std::string_view text, int cursor) override;
    void backspacePressed() override;
    void returnPressed() override;
    void focusLost() override;

    void leaveStage() override;
    void drawTree(Renderer& r, const Transform& parentWorld, uint8_t parentOpacity,
                  Color3 parentColor) override;
    std::string describe() const override;

protected:
    ~EditBox() override;

private:
    class Outside;
    void refresh();
    void changed();

    TextField m_field;
    std::string m_placeholder;
    TextKind m_flag = TextKind::InitialCapsSentence;
    Keyboard m_mode = Keyboard::SingleLine;
    EnterKey m_return = EnterKey::Default;
    Color3 m_fontColor{255, 255, 255};
    Color3 m_placeholderColor{160, 160, 160};
    Ptr<Node> m_background;
    Label* m_label = nullptr;
    Node* m_caret = nullptr;
    Node* m_underline = nullptr;
    Ptr<Label> m_measure; // measures parts of the text; never drawn
    bool m_pressed = false;
    std::unique_ptr<Outside> m_outside;
};

} // namespace engine
