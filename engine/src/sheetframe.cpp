/*
 * Cuts sheet textures into named frames and keeps them for lookup by name. addSheet reads a plist,
 * settles which image goes with it, loads the texture and passes the text to addSheetText, where
 * readFrame checks an entry before a SheetFrame is made from it. m_frames maps names to frames,
 * while m_sheets remembers which names a sheet brought in, so that removeSheet can take those out
 * again. Frames store pixels and convert them to units when asked.
 */
#include "engine/sheetframe.h"

#include "engine/files.h"
#include "engine/log.h"
#include "plist.h"

#include <cmath>

namespace engine
{

SheetFrame* SheetFrame::make(Texture* texture, Rect rect, Vec2 offset, Size untrimmed)
{
    if (!texture) return nullptr;
    auto* f = makeReleasedLater<SheetFrame>();
    f->m_texture = texture;
    f->m_rect = rect;
    f->m_offset = offset;
    f->m_untrimmed = untrimmed;
    return f;
}

SheetFrame* SheetFrame::make(Texture* texture)
{
    if (!texture) return nullptr;
    float w = float(texture->pixelWidth()), h = float(texture->pixelHeight());
    // The whole texture is the frame and nothing is trimmed, so both sizes come out equal.
    return make(texture, {0, 0, w, h}, {0, 0}, {w, h});
}

Size SheetFrame::untrimmedSize() const
{
    // With 2 pixels per unit, 200 stored pixels read as 100 units. A frame without a texture
    // divides by 1 and gives its pixels back.
    float s = m_texture ? m_texture->pixelsPerUnit() : 1;
    return {m_untrimmed.width / s, m_untrimmed.height / s};
}

Size SheetFrame::trimmedSize() const
{
    float s = m_texture ? m_texture->pixelsPerUnit() : 1;
    return {m_rect.width / s, m_rect.height / s};
}

Vec2 SheetFrame::offset() const
{
    float s = m_texture ? m_texture->pixelsPerUnit() : 1;
    return {m_offset.x / s, m_offset.y / s};
}

// --- Cache ------------------------------------------------------------------------------------------

FrameLibrary& FrameLibrary::instance()
{
    // Never deleted, so the library is not torn down with the static objects at exit and their
    // destructors can still reach it.
    static FrameLibrary* c = new FrameLibrary;
    return *c;
}

namespace
{
std::string directoryOf(const std::string& path)
{
    auto slash = path.rfind('/');
    // The slash stays on, so ui/menu.plist gives ui/ and an image name can be appended directly; a
    // bare file name gives an empty text.
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A frame's numbers must be whole, inside the sheet and of sane size.
bool readFrame(const plist::Value& d, Texture* tex, Rect& rect, Vec2& off, Size& orig, std::string& why)
{
    if (d.type != plist::Value::Type::Dict)
    {
        why = "not a dict";
        return false;
    }
    const char* keys[] = {"x", "y", "w", "h", "ox", "oy", "sw", "sh"};
    double v[8];
    for (int i = 0; i < 8; ++i)
    {
        const plist::Value* e = d.find(keys[i]);
        if (!e || (e->type != plist::Value::Type::Integer && e->type != plist::Value::Type::Real))
        {
            why = std::string("missing ") + keys[i];
            return false;
        }
        v[i] = e->number;
        if (std::fabs(v[i]) > Image::kMaxSide)
        {
            why = std::string("out of range: ") + keys[i];
            return false;
        }
    }
    double tw = tex->pixelWidth(), th = tex->pixelHeight();
    // A frame may touch the sheet's edge: on a sheet 128 wide, x 96 with w 32 fits and x 97 does
    // not. ox and oy may be negative, being held only to the kMaxSide limit.
    if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > tw || v[1] + v[3] > th)
    {
        why = "rectangle outside the sheet";
        return false;
    }
    if (v[6] < v[2] || v[7] < v[3])
    {
        why = "untrimmed size smaller than the frame";
        return false;
    }
    rect = {float(v[0]), float(v[1]), float(v[2]), float(v[3])};
    off = {float(v[4]), float(v[5])};
    orig = {float(v[6]), float(v[7])};
    return true;
}
} // namespace

bool FrameLibrary::addSheet(const std::string& plistPath, const std::string& imagePath)
{
    auto text = FileSystem::instance().read(plistPath);
    if (!text)
    {
        KV_WARN("no sprite sheet %s", plistPath.c_str());
        return false;
    }
    std::string image = imagePath;
    std::string error;
    auto root = plist::parse(*text, error);
    if (image.empty() && root)
        if (const plist::Value* meta = root->find("meta"))
            image = directoryOf(plistPath) + meta->textOr("image", "");
    // An image left out of meta leaves just the directory here, which counts as no image;
    // ui/menu.plist then falls back to ui/menu.png.
    if (image.empty() || image == directoryOf(plistPath))
    {
        // The sheet's own name with the image's extension.
        auto dot = plistPath.rfind('.');
        image = (dot == std::string::npos ? plistPath : plistPath.substr(0, dot)) + ".png";
    }
    TextureStore& tc = TextureStore::instance();
    if (root)
        if (const plist::Value* meta = root->find("meta"))
        {
            // The scale is set before load, and only for an image the store does not hold yet, so
            // a texture already in use is not rescaled.
            double s = meta->numberOr("scale", TextureStore::kArtScale);
            if (s > 0 && s <= 16 && !tc.find(image)) tc.setImageScale(image, float(s));
        }
    Texture* tex = tc.load(image);
    if (!tex)
    {
        KV_WARN("sprite sheet %s: no image %s", plistPath.c_str(), image.c_str());
        return false;
    }
    return addSheetText(*text, tex, plistPath);
}

bool FrameLibrary::addSheetText(const std::string& text, Texture* texture, const std::string& sheetName)
{
    if (!texture) return false;
    std::string error;
    auto root = plist::parse(text, error);
    if (!root)
    {
        KV_WARN("damaged sprite sheet %s: %s", sheetName.c_str(), error.c_str());
        return false;
    }
    const plist::Value* frames = root->find("frames");
    if (!frames || frames->type != plist::Value::Type::Dict)
    {
        KV_WARN("damaged sprite sheet %s: no frames", sheetName.c_str());
        return false;
    }
    bool ok = true;
    auto& names = m_sheets[sheetName];
    for (auto& [name, d] : frames->dict)
    {
        Rect rect;
        Vec2 off;
        Size orig;
        std::string why;
        if (name.empty() || !readFrame(d, texture, rect, off, orig, why))
        {
            KV_WARN("sprite sheet %s: frame '%s' skipped: %s", sheetName.c_str(), name.c_str(), why.c_str());
            // One bad entry makes the result false, yet the good ones stay usable;
            // SkeletonLibrary::registerFiles goes on with such a sheet.
            ok = false;
            continue;
        }
        // A name skipped here is not listed under this sheet, so removing the sheet later leaves
        // the other sheet's frame alone.
        if (m_frames.count(name)) continue; // the first sheet to name a frame keeps it
        SheetFrame* f = SheetFrame::make(texture, rect, off, orig);
        f->setName(name);
        m_frames[name] = f;
        names.push_back(name);
    }
    return ok;
}

void FrameLibrary::removeSheet(const std::string& plistPath)
{
    auto it = m_sheets.find(plistPath);
    if (it == m_sheets.end()) return;
    for (auto& n : it->second) m_frames.erase(n);
    m_sheets.erase(it);
}

void FrameLibrary::add(const std::string& name, SheetFrame* frame)
{
    if (!frame) return;
    frame->setName(name);
    // Unlike addSheetText, this replaces a frame already held under the name.
    m_frames[name] = frame;
}

void FrameLibrary::remove(const std::string& name)
{
    m_frames.erase(name);
}

void FrameLibrary::removeAll()
{
    m_frames.clear();
    m_sheets.clear();
}

SheetFrame* FrameLibrary::frame(const std::string& name)
{
    if (SheetFrame* f = find(name)) return f;
    KV_WARN("no sprite frame %s", name.c_str());
    // The answer stays null even if m_missing adds the frame; the next call would find it. find
    // does the same lookup without the log line or the handler.
    if (m_missing) m_missing(name);
    return nullptr;
}

SheetFrame* FrameLibrary::find(const std::string& name) const
{
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

} // namespace engine
