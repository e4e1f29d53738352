// A sprite frame: a named rectangle of a texture with its trim offset and untrimmed size, and the
// cache that reads them from sheets (<name>.png + <name>.plist, see docs/formats.md).
#pragma once

#include "engine/base.h"
#include "engine/texture.h"
#include "engine/types.h"

#include <functional>
#include <map>
#include <string>

namespace engine
{

class SheetFrame : public Ref
{
public:
    // rect: the trimmed rectangle in texture pixels (y down from the top); offset: centre of the
    // trimmed rectangle from the untrimmed centre, pixels, y up; untrimmed: the size before trimming, pixels.
    static SheetFrame* make(Texture* texture, Rect rect, Vec2 offset, Size untrimmed);
    // The whole texture.
    static SheetFrame* make(Texture* texture);

    Texture* texture() const { return m_texture.get(); }
    Rect pixelRect() const { return m_rect; }
    Vec2 pixelOffset() const { return m_offset; }
    Size pixelUntrimmedSize() const { return m_untrimmed; }
    // Design units.
    Size untrimmedSize() const;
    Size trimmedSize() const;
    Vec2 offset() const;
    const std::string& name() const { return m_name; }
    void setName(const std::string& n) { m_name = n; }

    SheetFrame() = default;

private:
    Ptr<Texture> m_texture;
    Rect m_rect;
    Vec2 m_offset;
    Size m_untrimmed;
    std::string m_name;
};

class FrameLibrary
{
public:
    static FrameLibrary& instance();

    // Reads the sheet and adds its frames over the image (the sheet's own image when empty).
    // A damaged sheet adds what it can read and answers false; frames already present stay.
    bool addSheet(const std::string& plistPath, const std::string& imagePath = "");
    // Parses a sheet's text; public for tests of bad input.
    bool addSheetText(const std::string& text, Texture* texture, const std::string& sheetName);
    void removeSheet(const std::string& plistPath);
    void add(const std::string& name, SheetFrame* frame);
    void remove(const std::string& name);
    void removeAll();

    // Null and a warning when missing; the listener hears every missing name (the test driver).
    SheetFrame* frame(const std::string& name);
    // Null without a warning.
    SheetFrame* find(const std::string& name) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }
    size_t count() const { return m_frames.size(); }
    void setMissingListener(std::function<void(const std::string&)> listener)
    {
        m_missing = std::move(listener);
    }

private:
    std::map<std::string, Ptr<SheetFrame>> m_frames;
    std::map<std::string, std::vector<std::string>> m_sheets; // sheet -> its frame names
    std::function<void(const std::string&)> m_missing;
};

} // namespace engine
