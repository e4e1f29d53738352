// Keyboard and input-method text for the one text field that has the focus, and the editing rules
// of a single-line field: a length limit counted in characters, a shown composition, a masked
// password. Text is UTF-8 throughout and a character is never split.
#pragma once

#include <string>
#include <string_view>

namespace engine
{

// Number of characters (code points) in valid UTF-8; a stray byte counts as one.
int utf8Length(std::string_view text);
// Byte length of the first `chars` characters.
size_t utf8Prefix(std::string_view text, int chars);
// Keeps the whole characters of text and drops bytes that are not UTF-8 and control characters.
std::string utf8Clean(std::string_view text);

// What a single-line field holds while it is edited.
class TextField
{
public:
    void setMaxChars(int chars) { m_max = chars > 0 ? chars : 0; } // 0: no limit
    int maxChars() const { return m_max; }
    void setPassword(bool on) { m_password = on; }
    bool password() const { return m_password; }

    // Replaces the text (cut to the limit) and drops a composition.
    void setText(std::string_view text);
    const std::string& text() const { return m_text; }
    int length() const { return utf8Length(m_text); }

    // Committed text from the keyboard or the input method: appended as far as the limit allows.
    // Answers whether anything was added.
    bool insert(std::string_view text);
    // The input method's text not committed yet, shown after the text; empty ends it.
    void compose(std::string_view text, int cursor);
    const std::string& composition() const { return m_composition; }
    int compositionCursor() const { return m_cursor; }
    // Removes the last character; answers whether there was one. While a composition is shown
    // the input method edits it itself, so the text is left alone.
    bool backspace();

    // The text as shown: masked when a password, then the composition.
    std::string shown() const;

private:
    std::string m_text;
    std::string m_composition;
    int m_cursor = 0;
    int m_max = 0;
    bool m_password = false;
};

// Whoever holds the keyboard focus gets the text events.
class TextReceiver
{
public:
    virtual ~TextReceiver();
    virtual void textInserted(std::string_view text) = 0;
    virtual void textComposed(std::string_view text, int cursor) = 0;
    virtual void backspacePressed() = 0;
    virtual void returnPressed() = 0;
    // The focus went elsewhere or was released.
    virtual void focusLost() {}
};

class TextInput
{
public:
    static TextInput& instance();

    // Opens the platform's text input for the receiver, taking the focus from any other.
    void focus(TextReceiver* receiver);
    // Closes the text input when the receiver has the focus.
    void release(TextReceiver* receiver);
    TextReceiver* focused() const { return m_focus; }
    // Where the input method should show its candidates, in window pixels.
    void setCandidateArea(int x, int y, int w, int h);

    // The input side.
    void insert(std::string_view text);
    void compose(std::string_view text, int cursor);
    void backspace();
    void enter();

private:
    TextReceiver* m_focus = nullptr;
};

} // namespace engine
