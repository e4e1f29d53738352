/*
 * Draws text by rasterising it with SDL_ttf into one texture, which is kept until the text, its
 * style or the display scale changes. The setters mark the label dirty and call render() at once,
 * so the content size is up to date when they return. render() picks a font, breaks the text into
 * lines, sizes a surface, blends the lines onto it and uploads the result. drawSelf() calls
 * render() again first, which costs little when nothing has changed. Layout is done in pixels and
 * divided by the display scale to get back to node units.
 */
#include "engine/label.h"

#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/textlayout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace engine
{
namespace
{
std::string g_defaultFont = "font.ttf";
// Goes up after an upload attempt, even when SDL returns no texture.
uint64_t g_renders = 0;
// Text beyond this many pixels on a side is cut rather than allocated.
constexpr int kMaxTextPixels = 4096;
constexpr int kMaxFontPixels = 512;

// Open fonts by file and pixel size; the file's bytes stay alive as long as its fonts.
class Fonts
{
public:
    static Fonts& instance()
    {
        // Not deleted, so the open fonts last until the process ends and no static destructor
        // touches them.
        static Fonts* f = new Fonts;
        return *f;
    }

    TTF_Font* get(const std::string& path, int pixels, int outline)
    {
        if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
        // SDL_ttf stores the outline width in the font object, so the plain and the outlined font
        // of one size must be two entries.
        auto key = std::make_tuple(path, pixels, outline);
        auto it = m_fonts.find(key);
        if (it != m_fonts.end()) return it->second;
        // Creates an empty slot for a new path. It is erased again if the file cannot be read, so
        // a later call tries once more, without a second warning.
        auto& bytes = m_files[path];
        if (!bytes)
        {
            auto data = FileSystem::instance().read(path);
            if (!data)
            {
                if (m_warned.insert(path).second) KV_WARN("no font %s", path.c_str());
                m_files.erase(path);
                return nullptr;
            }
            bytes = std::make_unique<std::string>(std::move(*data));
        }
        // SDL_ttf goes on reading this memory while the font is open, so a filled entry of m_files
        // must not be freed or changed. The 1 makes TTF_OpenFontRW close rw, on failure too.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
        if (!font)
        {
            if (m_warned.insert(path).second) KV_WARN("damaged font %s: %s", path.c_str(), TTF_GetError());
            return nullptr;
        }
        if (outline > 0) TTF_SetFontOutline(font, outline);
        m_fonts[key] = font;
        return font;
    }

private:
    std::map<std::tuple<std::string, int, int>, TTF_Font*> m_fonts;
    std::map<std::string, std::unique_ptr<std::string>> m_files;
    std::set<std::string> m_warned;
};

float measure(TTF_Font* font, std::string_view s)
{
    if (s.empty()) return 0;
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    std::string str(s);
    if (TTF_SizeUTF8(font, str.c_str(), &w, &h) != 0) return 0;
    return float(w);
}
} // namespace

Label::Label() = default;

Label::~Label() = default;

Label* Label::make(const std::string& text, float size, Size box, HAlign h, VAlign v,
                   const std::string& fontPath)
{
    auto* l = makeReleasedLater<Label>();
    l->init();
    // A size of zero or below becomes 12 here, whereas setFontSize() ignores it. The fields are
    // set directly so that the text is rendered once, by invalidate().
    l->m_size = size > 0 ? size : 12;
    l->m_box = box;
    l->m_h = h;
    l->m_v = v;
    l->m_font = fontPath;
    l->m_text = text;
    l->invalidate();
    return l;
}

void Label::setDefaultFont(const std::string& path)
{
    // Labels already rendered keep their look until something else makes them render again.
    g_defaultFont = path;
}
const std::string& Label::defaultFont()
{
    return g_defaultFont;
}
uint64_t Label::renderCount()
{
    return g_renders;
}

void Label::invalidate()
{
    m_dirty = true;
    render();
}

void Label::setText(const std::string& text)
{
    if (text == m_text) return;
    m_text = text;
    invalidate();
}

void Label::setFontSize(float size)
{
    if (size <= 0 || size == m_size) return;
    m_size = size;
    invalidate();
}

void Label::setBox(Size box)
{
    if (box == m_box) return;
    m_box = box;
    invalidate();
}

void Label::setAlignment(HAlign h, VAlign v)
{
    if (h == m_h && v == m_v) return;
    m_h = h;
    m_v = v;
    invalidate();
}

void Label::setFont(const std::string& path)
{
    if (path == m_font) return;
    m_font = path;
    invalidate();
}

void Label::setOutline(float width, Color4 color)
{
    if (width == m_outline && color == m_outlineColor) return;
    m_outline = width;
    m_outlineColor = color;
    invalidate();
}

float Label::textWidth()
{
    // Catches a change of display scale since the last render. The width is that of the widest
    // line, without the outline.
    render();
    return m_textWidth;
}

int Label::lineCount()
{
    render();
    return m_lines;
}

bool Label::render()
{
    float scale = Director::instance().displayScale();
    if (scale <= 0) scale = 1;
    if (!m_dirty && scale == m_renderedScale) return true;
    // Cleared before the work, so a failed attempt is not repeated at each draw; the case without
    // a renderer sets it again.
    m_dirty = false;
    m_renderedScale = scale;
    m_texture.reset();
    m_textWidth = 0;
    m_lines = 0;

    const std::string& path = m_font.empty() ? g_defaultFont : m_font;
    // Glyphs are made at their final pixel size instead of being stretched: size 12 at scale 2
    // opens a 24 pixel font.
    int pixels = std::clamp(int(std::lround(m_size * scale)), 1, kMaxFontPixels);
    // An outline above zero is at least one pixel wide: 0.3 at scale 1 rounds to 0 and is raised
    // to 1.
    int outlinePx = m_outline > 0 ? std::max(1, int(std::lround(m_outline * scale))) : 0;
    TTF_Font* font = Fonts::instance().get(path, pixels, 0);
    // A font name that is no file of ours (a system font's name) falls back to the default font.
    const std::string& used = font || path == g_defaultFont ? path : g_defaultFont;
    if (!font && path != g_defaultFont) font = Fonts::instance().get(used, pixels, 0);
    Size box = m_box;
    if (!font || m_text.empty())
    {
        // With nothing to draw, the label takes the size of its box. Empty text counts as success,
        // a missing font does not.
        setContentSize({box.width, box.height});
        return font != nullptr;
    }
    float maxW = box.width > 0 ? box.width * scale : 0;
    auto lines = breakLines(m_text, maxW, [&](std::string_view s) { return measure(font, s); });
    m_lines = int(lines.size());
    int skip = TTF_FontLineSkip(font);
    int textW = 0;
    for (auto& l : lines) textW = std::max(textW, int(std::ceil(measure(font, l))));
    int textH = skip * int(lines.size());
    // A box side above zero sets the surface side; otherwise the text does, with room for the
    // outline at both ends. Text 100 pixels wide with a 2 pixel outline gives 104; a box 33.3 wide
    // at scale 2 gives 67, and so a content width of 33.5.
    int surfW = std::clamp(box.width > 0 ? int(std::ceil(box.width * scale)) : textW + 2 * outlinePx, 1,
                           kMaxTextPixels);
    int surfH = std::clamp(box.height > 0 ? int(std::ceil(box.height * scale)) : textH + 2 * outlinePx, 1,
                           kMaxTextPixels);
    m_textWidth = float(textW) / scale;
    setContentSize({float(surfW) / scale, float(surfH) / scale});

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, surfW, surfH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return false;
    // Transparent white, so the edges of white glyphs blended onto it stay white; black would
    // leave dark fringes.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int top = 0;
    // When the text is taller than the surface, top turns negative and the surplus is cut at both
    // ends.
    if (m_v == VAlign::Center)
        top = (surfH - textH) / 2;
    else if (m_v == VAlign::Bottom)
        top = surfH - textH - outlinePx;
    else
        top = outlinePx;
    // Asks for the file that the plain font came from, so glyphs and outline still match after a
    // fallback.
    TTF_Font* outlineFont = outlinePx ? Fonts::instance().get(used, pixels, outlinePx) : nullptr;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // An empty line draws nothing but keeps its height, since y is worked out from i.
        if (lines[i].empty()) continue;
        int lw = int(std::ceil(measure(font, lines[i])));
        int x = m_h == HAlign::Left     ? outlinePx
                : m_h == HAlign::Center ? (surfW - lw) / 2
                                        : surfW - lw - outlinePx;
        int y = top + int(i) * skip;
        if (outlineFont)
        {
            SDL_Color oc{m_outlineColor.r, m_outlineColor.g, m_outlineColor.b, m_outlineColor.a};
            if (SDL_Surface* o = TTF_RenderUTF8_Blended(outlineFont, lines[i].c_str(), oc))
            {
                // Outlined glyphs are larger by outlinePx on every side, so they start that much
                // further up and left to sit evenly around the white ones drawn over them.
                SDL_Rect d{x - outlinePx, y - outlinePx, o->w, o->h};
                SDL_SetSurfaceBlendMode(o, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(o, nullptr, out, &d);
                SDL_FreeSurface(o);
            }
        }
        // The glyphs are white and the node's colour is left to drawSelf(), so changing that
        // colour needs no new render.
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255}))
        {
            SDL_Rect d{x, y, s->w, s->h};
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(s, nullptr, out, &d);
            SDL_FreeSurface(s);
        }
    }
    SDL_Renderer* r = Director::instance().sdlRenderer();
    if (!r)
    {
        // Laid out, but drawn once there is something to draw on.
        SDL_FreeSurface(out);
        m_dirty = true;
        return false;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, out);
    SDL_FreeSurface(out);
    ++g_renders;
    if (!tex) return false;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    m_texture = Texture::fromSdl(tex, surfW, surfH, scale);
    return true;
}

void Label::drawSelf(Renderer& r, const Transform& world, uint8_t opacity, Color3 color)
{
    render();
    if (!m_texture) return;
    Size s = m_texture->size();
    Vec2 c[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                 world.apply({0, s.height})};
    // The corners come from the texture's size in node units, the source rectangle from its size
    // in pixels.
    r.quad(m_texture.get(), c, Rect{0, 0, float(m_texture->pixelWidth()), float(m_texture->pixelHeight())},
           {color.r, color.g, color.b, opacity});
}

std::string Label::describe() const
{
    return "Label " + m_text;
}

} // namespace engine
