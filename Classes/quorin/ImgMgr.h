// The image groups of "imgmgr.csv": each group is one texture, usually cut into named frames by a
// sprite sheet. ImgMgr loads and unloads groups on demand, runs the boot's staged loader (one group
// every few frames while the loading form shows progress), hands out sprites and frames by name and
// keeps CPU-side copies of images for pixel-exact hit tests of shaped buttons.
#pragma once

#include "engine/base.h"
#include "engine/texture.h"
#include "quorin/BaseCSV.h"

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace engine
{
class Sprite;
class QuadBatch;
class SheetFrame;
} // namespace engine

namespace quorin
{

// One queued load of the staged loader.
class AsyncImg : public engine::Ref
{
public:
    static AsyncImg* make(const std::string& plist, const std::string& image, engine::PixelFormat format);

    const std::string& plist() const { return m_strPlist; }
    const std::string& image() const { return m_strImage; }
    engine::PixelFormat format() const { return m_format; }
    engine::Texture* texture() const { return m_pTexture.get(); }
    // Loaded, or given up because its image could not be read; either way the loader is past it.
    bool settled() const { return m_pTexture || m_bFailed; }
    bool failed() const { return m_bFailed; }

    AsyncImg() = default;

private:
    friend class ImgMgr;
    std::string m_strPlist;
    std::string m_strImage;
    engine::Ptr<engine::Texture> m_pTexture;
    engine::PixelFormat m_format = engine::PixelFormat::Rgba8888;
    bool m_bFailed = false;
};

class ImgMgr : public BaseCSV
{
public:
    // Frames between two staged loads.
    static constexpr int kLoadInterval = 10;
    // Initial capacity of a group's sprite batch.
    static constexpr size_t kBatchCapacity = 29;
    // Alpha below which a pixel counts as transparent for hit tests.
    static constexpr int kAlphaThreshold = 15;

    struct _ImgInfo
    {
        std::string plist; // empty: the group is one plain texture
        std::string image;
        engine::PixelFormat format = engine::PixelFormat::Rgba8888;
        engine::Ptr<engine::Texture> texture; // set while the group is loaded on demand
        engine::Ptr<AsyncImg> async;          // the latest staged load queued for the group
    };

    static ImgMgr& getSingleton();

    // Loads a group on demand: sets the texture pixel format (it stays so for later loads), adds
    // the sheet's frames and keeps the texture. Unknown names are ignored.
    void addSpriteFrames(const char* name);
    // Unloads a group that addSpriteFrames brought in; staged loads stay for good.
    void removeRes(const char* name);

    // Queues a group for the staged loader; queueing it again appends another entry.
    void addAsyncImg(const char* name);
    // Arms the loader; the callback runs after every staged load, and at once when nothing is
    // left to load. A target that is a reference-counted object is watched: once it is gone its
    // callback is no longer called.
    void startAsyncLoad(std::function<void()> callback);
    template <class T> void startAsyncLoad(T* target, void (T::*callback)())
    {
        if constexpr (std::is_base_of_v<engine::Ref, T>)
        {
            engine::Weak<T> weak(target);
            startAsyncLoad(
                [weak, callback]()
                {
                    if (T* t = weak.get()) (t->*callback)();
                });
        }
        else
            startAsyncLoad([target, callback]() { (target->*callback)(); });
    }
    // One frame of the staged loader.
    void onIdle_Load(float dt);
    void onAsyncLoadFinish(AsyncImg* entry);

    // Entries of the loader queue that are done (loaded, or given up on a missing image), and
    // all entries; the boot's progress is the one over the other.
    int loadedCount() const { return m_nLoaded; }
    int queuedCount() const { return int(m_queue.size()); }
    int failedCount() const;
    bool loaderActive() const { return m_bActive; }

    // The frame of that name, or null (quietly: callers probe).
    engine::SheetFrame* getFrame(const char* name) const;
    // A sprite of the frame of that name, else of the image of the group of that name, else null
    // (reported as a missing frame).
    engine::Sprite* loadImg(const char* name) const;
    // A batch over a loaded group's texture; null for an unknown or unloaded group.
    engine::QuadBatch* addBatchNode(const char* name) const;

    // True when (x, y) lies outside the image or its pixel is (nearly) transparent.
    static bool isPixelAlpha(const engine::Image* image, int x, int y);
    // A CPU-side copy of an image file, kept after the first load; null when it cannot be read.
    engine::Image* loadImageWithFile(const char* file);
    void releaseImage(const char* file);
    // Groups stay loaded for the life of the process: releasing the manager does nothing.
    void release() {}

    const _ImgInfo* group(const char* name) const;
    size_t groupCount() const { return m_groups.size(); }

protected:
    void onLoadEnd() override;

private:
    ImgMgr() = default;
    void recount();

    std::vector<engine::Ptr<AsyncImg>> m_queue; // in queueing order; entries are never removed
    int m_nLoaded = 0;
    int m_nCountdown = kLoadInterval;
    bool m_bActive = false;
    std::function<void()> m_callback;
    std::map<std::string, _ImgInfo> m_groups;
    std::map<std::string, engine::Ptr<engine::Image>> m_images;
};

} // namespace quorin
