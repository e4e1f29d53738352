/*
 * Decodes PNG data into RGBA pixels, uploads them as SDL textures and caches those by path.
 * TextureStore::load looks in the cache first, then goes through Image::fromFile and
 * Texture::fromImage, and stores the result. An Image needs no renderer, whereas
 * Texture::fromImage returns null until the director has one. Failures on the way come back as
 * null and are not cached, so a later load tries the file again.
 */
#include "engine/texture.h"

#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace engine
{
namespace
{
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian32(const uint8_t* p)
{
    // PNG stores numbers high byte first: 00 00 01 00 is 256. The casts come before the shifts
    // because a byte of 0x80 or more shifted by 24 would overflow an int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Reads the size from the PNG header before anything is decoded, so a damaged or hostile file
// cannot make the decoder allocate for an absurd size.
bool pngSizeOk(const uint8_t* data, size_t size, int& w, int& h)
{
    // 33 bytes cover the signature (8) and the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. The size test comes first, so nothing is read from a shorter buffer.
    if (size < 33 || std::memcmp(data, kPngSignature, 8) != 0) return false;
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    uint32_t pw = bigEndian32(data + 16), ph = bigEndian32(data + 20);
    // Compared while still unsigned, since a value such as 0x80000000 would turn negative as an
    // int. w and h are written only when both sides pass.
    if (pw == 0 || ph == 0 || pw > uint32_t(Image::kMaxSide) || ph > uint32_t(Image::kMaxSide)) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

uint32_t sdlFormat(PixelFormat f)
{
    switch (f)
    {
    case PixelFormat::Rgba4444:
        return SDL_PIXELFORMAT_RGBA4444;
    case PixelFormat::Rgb565:
        return SDL_PIXELFORMAT_RGB565;
    case PixelFormat::Rgb888:
        return SDL_PIXELFORMAT_RGB888;
    case PixelFormat::Rgba8888:
    // There is no compressed upload here, so this format is handled as plain 32-bit RGBA.
    case PixelFormat::Compressed4:
        break;
    }
    return SDL_PIXELFORMAT_RGBA32;
}
} // namespace

// An unknown name gives Rgba8888 without a warning.
PixelFormat pixelFormatFromName(const std::string& name)
{
    if (name == "rgba4444") return PixelFormat::Rgba4444;
    if (name == "rgb565") return PixelFormat::Rgb565;
    if (name == "rgb888") return PixelFormat::Rgb888;
    if (name == "pvrtc4") return PixelFormat::Compressed4;
    return PixelFormat::Rgba8888;
}

// --- Image ------------------------------------------------------------------------------------------

Image* Image::fromFile(const std::string& path)
{
    auto bytes = FileSystem::instance().read(path);
    if (!bytes)
    {
        KV_WARN("no image %s", path.c_str());
        return nullptr;
    }
    Image* img = fromMemory(std::vector<uint8_t>(bytes->begin(), bytes->end()));
    if (!img) KV_WARN("damaged image %s", path.c_str());
    return img;
}

Image* Image::fromMemory(const std::vector<uint8_t>& bytes)
{
    int w = 0, h = 0;
    if (!pngSizeOk(bytes.data(), bytes.size(), w, h)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadPNG_RW(rw);
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(rw);
    if (!s) return nullptr;
    // RGBA32 means the byte order R, G, B, A on any machine, which alphaAt depends on when it
    // reads the fourth byte.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    // The pixel buffer is sized from the header, so a decoded surface of another size must not be
    // copied into it.
    if (rgba->w != w || rgba->h != h)
    {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    auto* img = makeReleasedLater<Image>();
    img->m_w = w;
    img->m_h = h;
    img->m_pixels.resize(size_t(w) * size_t(h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may be larger than w * 4, while m_pixels has
    // no padding.
    for (int y = 0; y < h; ++y)
        std::memcpy(img->m_pixels.data() + size_t(y) * size_t(w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

Image* Image::blank(int width, int height, Color4 fill)
{
    // Same limits as for decoded files; outside them the result is null.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    auto* img = makeReleasedLater<Image>();
    img->m_w = width;
    img->m_h = height;
    img->m_pixels.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < img->m_pixels.size(); i += 4)
    {
        img->m_pixels[i] = fill.r;
        img->m_pixels[i + 1] = fill.g;
        img->m_pixels[i + 2] = fill.b;
        img->m_pixels[i + 3] = fill.a;
    }
    return img;
}

uint8_t Image::alphaAt(int x, int y) const
{
    // Points outside the image count as fully transparent. Inside, x 3 and y 2 at a width of 10
    // read byte (20 + 3) * 4 + 3 = 95.
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return 0;
    return m_pixels[(size_t(y) * size_t(m_w) + size_t(x)) * 4 + 3];
}

// --- Texture ----------------------------------------------------------------------------------------

Texture::~Texture()
{
    // Each Texture owns its SDL texture, including one handed to fromSdl.
    if (m_tex) SDL_DestroyTexture(m_tex);
}

Texture* Texture::fromImage(const Image& image, PixelFormat format, float pixelsPerUnit)
{
    SDL_Renderer* r = Director::instance().sdlRenderer();
    if (!r || image.width() <= 0) return nullptr;
    // The surface borrows the image's memory instead of copying it, so it must be freed before the
    // image can go. The const_cast is there because SDL takes a plain pointer; the pixels are only
    // read.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels()), image.width(),
                                           image.height(), 32, image.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    uint32_t want = sdlFormat(format);
    // Without a conversion conv and s are the same surface, which is why the clean-up compares
    // them before freeing.
    SDL_Surface* conv = want == SDL_PIXELFORMAT_RGBA32 ? s : SDL_ConvertSurfaceFormat(s, want, 0);
    SDL_Texture* tex = nullptr;
    if (conv)
    {
        tex = SDL_CreateTexture(r, want, SDL_TEXTUREACCESS_STATIC, image.width(), image.height());
        if (!tex)
            tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width(),
                                    image.height());
        if (tex)
        {
            Uint32 actual = 0;
            // Tells whether the RGBA32 fallback was taken. If so, the converted rows no longer
            // match the texture and the original ones are uploaded.
            SDL_QueryTexture(tex, &actual, nullptr, nullptr, nullptr);
            if (actual == conv->format->format)
                SDL_UpdateTexture(tex, nullptr, conv->pixels, conv->pitch);
            else
                SDL_UpdateTexture(tex, nullptr, s->pixels, s->pitch);
        }
    }
    if (conv && conv != s) SDL_FreeSurface(conv);
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    Texture* t = fromSdl(tex, image.width(), image.height(), pixelsPerUnit);
    // Records the requested format, even when the fallback supplied the texture.
    t->m_format = format;
    return t;
}

// Takes ownership of tex, so the caller must not destroy it. A scale of 0 or less becomes 1.
Texture* Texture::fromSdl(SDL_Texture* tex, int w, int h, float pixelsPerUnit)
{
    if (!tex) return nullptr;
    auto* t = makeReleasedLater<Texture>();
    t->m_tex = tex;
    t->m_w = w;
    t->m_h = h;
    t->m_ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    return t;
}

// --- Cache ------------------------------------------------------------------------------------------

TextureStore& TextureStore::instance()
{
    // Allocated and never deleted, so the cached textures are not destroyed during static
    // teardown.
    static TextureStore* c = new TextureStore;
    return *c;
}

// Read only when a file is loaded, so set it before load: a cached texture keeps its scale. Values
// of 0 or less are ignored.
void TextureStore::setImageScale(const std::string& path, float ppu)
{
    if (ppu > 0) m_scales[path] = ppu;
}

float TextureStore::imageScale(const std::string& path) const
{
    auto it = m_scales.find(path);
    return it == m_scales.end() ? kArtScale : it->second;
}

Texture* TextureStore::load(const std::string& path)
{
    if (Texture* t = find(path)) return t;
    Image* img = Image::fromFile(path);
    if (!img) return nullptr;
    Texture* t = Texture::fromImage(*img, m_format, imageScale(path));
    if (!t) return nullptr;
    t->setPath(path);
    // The cache entry keeps the texture alive once its deferred release has run.
    m_textures[path] = t;
    return t;
}

Texture* TextureStore::find(const std::string& path) const
{
    auto it = m_textures.find(path);
    return it == m_textures.end() ? nullptr : it->second.get();
}

// An existing entry under the same key is replaced; null leaves it in place.
void TextureStore::add(const std::string& key, Texture* texture)
{
    if (texture) m_textures[key] = texture;
}

void TextureStore::remove(const std::string& path)
{
    m_textures.erase(path);
}

void TextureStore::removeAll()
{
    m_textures.clear();
}

} // namespace engine
