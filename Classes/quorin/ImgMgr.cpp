/*
 * Keeps the image groups read from the table and brings their textures in by two routes.
 * addSpriteFrames() loads a group at once, while addAsyncImg() queues an entry that onIdle_Load()
 * works off after startAsyncLoad() has armed it. The queue and the group share that entry, so a
 * texture loaded in stages can be reached from the group too. Sprites, frames and batches are then
 * handed out by name, and a separate map holds the images used for hit tests.
 */
#include "quorin/ImgMgr.h"

#include "engine/batch.h"
#include "engine/log.h"
#include "engine/sheetframe.h"
#include "engine/sprite.h"

#include <algorithm>

namespace quorin
{

AsyncImg* AsyncImg::make(const std::string& plist, const std::string& image, engine::PixelFormat format)
{
    auto* a = engine::makeReleasedLater<AsyncImg>();
    a->m_strPlist = plist;
    a->m_strImage = image;
    a->m_format = format;
    return a;
}

ImgMgr& ImgMgr::getSingleton()
{
    static ImgMgr* mgr = new ImgMgr; // lives until exit, like every manager
    return *mgr;
}

void ImgMgr::onLoadEnd()
{
    for (int r = 1; r < rows(); ++r)
    {
        CsvRow row = this->row(r);
        std::string name = row.text("imgname");
        // This also holds across loads: loading a table again adds new names but leaves known
        // groups, and the textures they hold, as they are.
        if (m_groups.count(name)) continue; // the first row of a name wins
        _ImgInfo& info = m_groups[name];
        info.plist = row.text("plistname");
        info.image = row.text("imgfile");
        info.format = engine::pixelFormatFromName(row.text("format"));
    }
}

const ImgMgr::_ImgInfo* ImgMgr::group(const char* name) const
{
    auto it = m_groups.find(name ? name : "");
    return it == m_groups.end() ? nullptr : &it->second;
}

void ImgMgr::addSpriteFrames(const char* name)
{
    auto it = m_groups.find(name ? name : "");
    if (it == m_groups.end()) return;
    _ImgInfo& info = it->second;
    auto& textures = engine::TextureStore::instance();
    // The format has to be set before the loads below, since it applies to textures loaded from
    // then on.
    textures.setDefaultFormat(info.format);
    if (!info.plist.empty()) engine::FrameLibrary::instance().addSheet(info.plist, info.image);
    engine::Texture* tex = textures.load(info.image);
    if (!tex) KV_WARN("image group %s: no image %s", it->first.c_str(), info.image.c_str());
    info.texture = tex;
}

void ImgMgr::removeRes(const char* name)
{
    auto it = m_groups.find(name ? name : "");
    // A group without an on-demand texture is left alone, so a second call in a row does nothing.
    if (it == m_groups.end() || !it->second.texture) return;
    _ImgInfo& info = it->second;
    info.texture.reset();
    if (!info.plist.empty()) engine::FrameLibrary::instance().removeSheet(info.plist);
    engine::TextureStore::instance().remove(info.image);
}

void ImgMgr::addAsyncImg(const char* name)
{
    auto it = m_groups.find(name ? name : "");
    if (it == m_groups.end()) return;
    _ImgInfo& info = it->second;
    AsyncImg* entry = AsyncImg::make(info.plist, info.image, info.format);
    // The group points to its newest entry only; earlier ones stay in the queue and still count
    // towards the progress.
    info.async = entry;
    m_queue.emplace_back(entry);
}

// Counts afresh from the entries. With four queued, two loaded and one failed, the result is 3,
// because a failure is settled as well.
void ImgMgr::recount()
{
    m_nLoaded =
        int(std::count_if(m_queue.begin(), m_queue.end(), [](const auto& e) { return e->settled(); }));
}

int ImgMgr::failedCount() const
{
    return int(std::count_if(m_queue.begin(), m_queue.end(), [](const auto& e) { return e->failed(); }));
}

void ImgMgr::startAsyncLoad(std::function<void()> callback)
{
    m_callback = std::move(callback);
    m_bActive = true;
    recount();
    // An empty queue also ends up here, as 0 equals 0.
    if (m_nLoaded == queuedCount())
    {
        if (m_callback) m_callback();
        m_bActive = false;
    }
}

void ImgMgr::onIdle_Load(float)
{
    if (!m_bActive) return;
    // The countdown runs only while the loader is armed. Starting from 10, nine calls return here
    // and the tenth loads one entry.
    if (--m_nCountdown > 0) return;
    m_nCountdown = kLoadInterval;

    auto it = std::find_if(m_queue.begin(), m_queue.end(), [](const auto& e) { return !e->settled(); });
    if (it == m_queue.end()) return;
    // Holds its own reference, because the callback may queue more groups and so move the queue's
    // storage, which would leave the iterator invalid.
    engine::Ptr<AsyncImg> entry = *it;

    auto& textures = engine::TextureStore::instance();
    textures.setDefaultFormat(entry->m_format);
    engine::Texture* tex = textures.load(entry->m_strImage);
    if (tex)
        entry->m_pTexture = tex;
    else
    {
        // Counted as done so that the boot still finishes; the group's pictures stay missing.
        KV_WARN("staged load: no image %s", entry->m_strImage.c_str());
        entry->m_bFailed = true;
    }
    onAsyncLoadFinish(entry.get());
    // Frames go in after the callback: the last group's callback cannot rely on them.
    if (tex && !entry->m_strPlist.empty())
        engine::FrameLibrary::instance().addSheet(entry->m_strPlist, entry->m_strImage);
}

void ImgMgr::onAsyncLoadFinish(AsyncImg*)
{
    // Counting comes before the callback so that it reads progress including this entry. The check
    // after it compares with the queue as it is then, so groups queued by the callback keep the
    // loader running.
    recount();
    // A copy: the callback may arm the loader again.
    if (auto cb = m_callback) cb();
    if (m_nLoaded == queuedCount()) m_bActive = false;
}

engine::SheetFrame* ImgMgr::getFrame(const char* name) const
{
    return engine::FrameLibrary::instance().find(name ? name : "");
}

// A frame wins over a group of the same name. The group's sprite shows its whole image file.
engine::Sprite* ImgMgr::loadImg(const char* name) const
{
    std::string key = name ? name : "";
    auto& frames = engine::FrameLibrary::instance();
    if (engine::SheetFrame* f = frames.find(key)) return engine::Sprite::withFrame(f);
    if (const _ImgInfo* info = group(key.c_str())) return engine::Sprite::withFile(info->image);
    frames.frame(key); // reports the missing picture
    return nullptr;
}

engine::QuadBatch* ImgMgr::addBatchNode(const char* name) const
{
    const _ImgInfo* info = group(name);
    if (!info) return nullptr;
    // The on-demand texture is preferred. A staged entry that is still waiting or has failed has
    // no texture, so no batch is made.
    engine::Texture* tex = info->texture ? info->texture.get()
                           : info->async ? info->async->texture()
                                         : nullptr;
    return tex ? engine::QuadBatch::make(tex, kBatchCapacity) : nullptr;
}

bool ImgMgr::isPixelAlpha(const engine::Image* image, int x, int y)
{
    // A missing image counts as transparent everywhere. Inside an image, alpha 14 is transparent
    // and 15 is not.
    if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height()) return true;
    return image->alphaAt(x, y) < kAlphaThreshold;
}

engine::Image* ImgMgr::loadImageWithFile(const char* file)
{
    std::string key = file ? file : "";
    auto it = m_images.find(key);
    if (it != m_images.end()) return it->second.get();
    engine::Image* img = engine::Image::fromFile(key);
    // Only successful loads are kept, so a file that could not be read is tried again on the next
    // call.
    if (img) m_images.emplace(key, img);
    return img;
}

void ImgMgr::releaseImage(const char* file)
{
    m_images.erase(file ? file : "");
}

} // namespace quorin
