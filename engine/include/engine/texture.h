// Pictures: an image in memory (RGBA pixels, for alpha hit tests and for making textures), a
// texture on the renderer, and the cache that loads each image file into one texture. Textures
// know how many pixels make one design unit (art is drawn at twice the design size).
#pragma once

#include "engine/base.h"
#include "engine/types.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SDL_Texture;

namespace engine
{

// How a texture stores its pixels; fewer bits trade colour depth for memory.
enum class PixelFormat
{
    Rgba8888,
    Rgba4444,
    Rgb565,
    Rgb888,
    Compressed4, // kept as 8888 here: no compressed formats on the desktop
};

// "rgba4444", "rgb565", "rgba8888", "rgb888", "pvrtc4"; anything else is Rgba8888.
PixelFormat pixelFormatFromName(const std::string& name);

// Decoded pixels, 4 bytes per pixel (R, G, B, A), rows from the top.
class Image : public Ref
{
public:
    // From a PNG (or other) file found by the file system; null when it cannot be read.
    static Image* fromFile(const std::string& path);
    static Image* fromMemory(const std::vector<uint8_t>& bytes);
    static Image* blank(int width, int height, Color4 fill = {0, 0, 0, 0});

    int width() const { return m_w; }
    int height() const { return m_h; }
    const uint8_t* pixels() const { return m_pixels.data(); }
    uint8_t* pixels() { return m_pixels.data(); }
    size_t byteCount() const { return m_pixels.size(); }
    // Alpha of a pixel; 0 outside the image.
    uint8_t alphaAt(int x, int y) const;

    // Largest side we accept from a file; damaged headers cannot ask for more.
    static constexpr int kMaxSide = 8192;

    Image() = default;

private:
    int m_w = 0, m_h = 0;
    std::vector<uint8_t> m_pixels;
};

class Texture : public Ref
{
public:
    // A texture of the image in the given format; null without a renderer.
    static Texture* fromImage(const Image& image, PixelFormat format, float pixelsPerUnit);
    static Texture* fromSdl(SDL_Texture* texture, int pixelWidth, int pixelHeight, float pixelsPerUnit);

    SDL_Texture* sdl() const { return m_tex; }
    int pixelWidth() const { return m_w; }
    int pixelHeight() const { return m_h; }
    PixelFormat format() const { return m_format; }
    float pixelsPerUnit() const { return m_ppu; }
    // Size in design units.
    Size size() const { return {m_w / m_ppu, m_h / m_ppu}; }
    const std::string& path() const { return m_path; }
    void setPath(const std::string& p) { m_path = p; }

    Texture() = default;

protected:
    ~Texture() override;

private:
    SDL_Texture* m_tex = nullptr;
    int m_w = 0, m_h = 0;
    PixelFormat m_format = PixelFormat::Rgba8888;
    float m_ppu = 2;
    std::string m_path;
};

// One texture per image file. Loads use the default pixel format in force at the time.
class TextureStore
{
public:
    static constexpr float kArtScale = 2; // pixels per design unit of the game's art

    static TextureStore& instance();

    // Stays in force for every later load until set again.
    void setDefaultFormat(PixelFormat f) { m_format = f; }
    PixelFormat defaultFormat() const { return m_format; }

    // Pixels per design unit of a loose image; kArtScale unless set.
    void setImageScale(const std::string& path, float pixelsPerUnit);
    float imageScale(const std::string& path) const;

    // The cached texture of the file, loaded on first use; null when it cannot be read.
    Texture* load(const std::string& path);
    Texture* find(const std::string& path) const;
    void add(const std::string& key, Texture* texture);
    void remove(const std::string& path);
    void removeAll();
    size_t count() const { return m_textures.size(); }

private:
    std::map<std::string, Ptr<Texture>> m_textures;
    std::map<std::string, float> m_scales;
    PixelFormat m_format = PixelFormat::Rgba8888;
};

} // namespace engine
