/*
 * Keeps edited text valid UTF-8 and passes text events to the one receiver that has the focus.
 * TextField stores committed text apart from the unfinished composition of an input method, and
 * insert replaces the latter. TextInput holds the focus pointer, switches SDL text input on and
 * off with it, and drops events while nobody is focused.
 */
#include "engine/textinput.h"

#include <SDL.h>

namespace engine
{
namespace
{
// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t sequenceAt(std::string_view text, size_t i)
{
    unsigned char c = text[i];
    size_t n;
    // Smallest code point that needs n bytes. Anything lower is an overlong form, such as C0 80
    // for zero, and is refused below.
    unsigned min;
    unsigned cp;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0)
        n = 2, min = 0x80, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        n = 3, min = 0x800, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        n = 4, min = 0x10000, cp = c & 0x07;
    else
        return 0;
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
    {
        unsigned char d = text[i + k];
        if ((d & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 97 8F goes from 0x2 to 0x97 to 0x25CF.
        cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}
} // namespace

// An invalid byte counts as one character. utf8Prefix steps the same way, so the two agree on any
// input.
int utf8Length(std::string_view text)
{
    int count = 0;
    for (size_t i = 0; i < text.size(); ++count)
    {
        size_t n = sequenceAt(text, i);
        i += n ? n : 1;
    }
    return count;
}

// Returns a length in bytes that never splits a valid character: two characters of "aéb" take 3
// bytes.
size_t utf8Prefix(std::string_view text, int chars)
{
    size_t i = 0;
    for (int k = 0; k < chars && i < text.size(); ++k)
    {
        size_t n = sequenceAt(text, i);
        i += n ? n : 1;
    }
    return i;
}

std::string utf8Clean(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size();)
    {
        size_t n = sequenceAt(text, i);
        if (n == 0)
        {
            // Skips a single byte, so a valid sequence right behind a broken one is still found.
            ++i;
            continue;
        }
        unsigned char c = text[i];
        // Control characters go too, including tab and newline.
        if (n > 1 || (c >= 0x20 && c != 0x7F)) out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

void TextField::setText(std::string_view text)
{
    m_text.clear();
    m_composition.clear();
    m_cursor = 0;
    // Going through insert applies the same cleaning and length limit as typing.
    insert(text);
}

bool TextField::insert(std::string_view text)
{
    m_composition.clear();
    m_cursor = 0;
    std::string clean = utf8Clean(text);
    if (m_max > 0)
    {
        // The limit is in characters, and a limit of 0 or less means none. With a limit of 5 and
        // length() at 3, "abcd" is cut to "ab".
        int room = m_max - length();
        if (room <= 0) return false;
        clean.resize(utf8Prefix(clean, room));
    }
    m_text += clean;
    return !clean.empty();
}

void TextField::compose(std::string_view text, int cursor)
{
    m_composition = utf8Clean(text);
    int len = utf8Length(m_composition);
    // The cursor counts characters of the cleaned composition, not bytes.
    m_cursor = cursor < 0 ? 0 : cursor > len ? len : cursor;
}

bool TextField::backspace()
{
    // While a composition is open the committed text stays as it is.
    if (!m_composition.empty() || m_text.empty()) return false;
    // Step back over continuation bytes to the start of the last character.
    size_t i = m_text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(m_text[i]) & 0xC0) == 0x80) --i;
    m_text.resize(i);
    return true;
}

std::string TextField::shown() const
{
    std::string out;
    if (m_password)
        for (int i = length(); i > 0; --i) out += "\xE2\x97\x8F"; // a black circle per character
    else
        out = m_text;
    return out + m_composition;
}

TextReceiver::~TextReceiver()
{
    TextInput& in = TextInput::instance();
    // Without this the focus pointer would outlast the receiver.
    if (in.focused() == this) in.release(this);
}

TextInput& TextInput::instance()
{
    static TextInput input;
    return input;
}

void TextInput::focus(TextReceiver* receiver)
{
    if (m_focus == receiver) return;
    TextReceiver* old = m_focus;
    // Switched before the callback, so a release call from the old receiver's focusLost finds it
    // no longer focused and does nothing.
    m_focus = receiver;
    if (old) old->focusLost();
    // Tests m_focus again because focusLost may have changed it.
    if (m_focus && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void TextInput::release(TextReceiver* receiver)
{
    if (!receiver || m_focus != receiver) return;
    m_focus = nullptr;
    // Input stops before focusLost runs; a handler that focuses another receiver then starts it
    // again, and that start stands.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    receiver->focusLost();
}

void TextInput::setCandidateArea(int x, int y, int w, int h)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Rect r{x, y, w, h};
    SDL_SetTextInputRect(&r);
}

void TextInput::insert(std::string_view text)
{
    if (m_focus) m_focus->textInserted(text);
}

void TextInput::compose(std::string_view text, int cursor)
{
    if (m_focus) m_focus->textComposed(text, cursor);
}

void TextInput::backspace()
{
    if (m_focus) m_focus->backspacePressed();
}

void TextInput::enter()
{
    if (m_focus) m_focus->returnPressed();
}

} // namespace engine
