/*
 * Loads bone models from XML and plays their keyframe animations on sprites. SkeletonLibrary reads
 * the files, has SkeletonData::parse check the XML and keeps the result by name; Skeleton::make
 * then builds one sprite per bone from that data. play picks an animation, update moves m_time on,
 * and applyPose turns the time into a pose for the sprites. Bone indices tie this together:
 * tracks, parents and m_boneNodes all use the order of m_data->bones(), in which a parent stands
 * before its children.
 */
#include "engine/skeleton.h"

#include "engine/action.h"
#include "engine/files.h"
#include "engine/log.h"
#include "plist.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <tinyxml.h>

namespace engine
{
namespace
{
constexpr float kMaxCoordinate = 100000;

bool number(const TiXmlElement* e, const char* name, float& out, float lo, float hi)
{
    const char* v = e->Attribute(name);
    if (!v) return true; // keeps its default
    char* end = nullptr;
    // strtod sets errno but does not clear it, so an old error would fail a good number. Text such
    // as 12px is turned down because end must reach the zero byte, and a failure leaves out
    // untouched.
    errno = 0;
    double d = std::strtod(v, &end);
    if (errno != 0 || end == v || *end != '\0' || !std::isfinite(d) || d < lo || d > hi) return false;
    out = float(d);
    return true;
}

bool readKey(const TiXmlElement* e, BoneKey& k, bool withFrame, std::string& error)
{
    // number writes floats, so frame and opacity go through locals and lose any fraction when
    // stored: frame 2.7 becomes 2. withFrame is false for a bone, whose frame attribute names a
    // sheet frame and is not a time.
    float frame = float(k.frame), opacity = k.opacity;
    bool ok = (!withFrame || number(e, "frame", frame, 0, SkeletonData::kMaxFrames)) &&
              number(e, "x", k.position.x, -kMaxCoordinate, kMaxCoordinate) &&
              number(e, "y", k.position.y, -kMaxCoordinate, kMaxCoordinate) &&
              number(e, "rotation", k.rotation, -kMaxCoordinate, kMaxCoordinate) &&
              number(e, "scaleX", k.scaleX, -1000, 1000) && number(e, "scaleY", k.scaleY, -1000, 1000) &&
              number(e, "opacity", opacity, 0, 255);
    if (!ok)
    {
        error = std::string("bad number in <") + e->Value() + ">";
        return false;
    }
    k.frame = int(frame);
    k.opacity = uint8_t(opacity);
    if (const char* s = e->Attribute("show")) k.show = s;
    return true;
}

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
} // namespace

// --- Data -------------------------------------------------------------------------------------------

SkeletonData* SkeletonData::parse(const std::string& xml, std::string& error)
{
    // skeleton > animation > track > key
    if (!plist::nestingWithin(xml, 8))
    {
        error = "nested too deeply";
        return nullptr;
    }
    // TinyXML parses nested elements by recursion, so the depth has to be limited before the text
    // reaches it.
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error())
    {
        error = std::string("not XML: ") + doc.ErrorDesc();
        return nullptr;
    }
    const TiXmlElement* root = doc.RootElement();
    if (!root || std::string(root->Value()) != "skeleton")
    {
        error = "no <skeleton>";
        return nullptr;
    }
    auto* d = makeReleasedLater<SkeletonData>();
    if (!number(root, "frameRate", d->m_frameRate, 1, 1000))
    {
        error = "bad frameRate";
        return nullptr;
    }
    for (auto* b = root->FirstChildElement("bone"); b; b = b->NextSiblingElement("bone"))
    {
        if (int(d->m_bones.size()) >= kMaxBones)
        {
            error = "too many bones";
            return nullptr;
        }
        BoneSetup bone;
        const char* name = b->Attribute("name");
        if (!name || !*name || d->boneIndex(name) >= 0)
        {
            error = "a bone without a name, or named twice";
            return nullptr;
        }
        bone.name = name;
        if (const char* p = b->Attribute("parent"); p && *p)
        {
            // The bone itself is not in m_bones yet, so a parent's index is lower than its
            // child's. That rules out loops and lets applyPose work out the whole tree in one
            // forward pass.
            bone.parent = d->boneIndex(p);
            if (bone.parent < 0)
            {
                error = std::string("bone ") + name + ": parent must come first";
                return nullptr;
            }
        }
        if (const char* f = b->Attribute("frame")) bone.frame = f;
        float z = 0;
        if (!number(b, "z", z, -100000, 100000) || !readKey(b, bone.rest, false, error))
        {
            // readKey fills error and number does not, so an empty text here means z was bad. This
            // needs error to be empty when parse is called.
            if (error.empty()) error = "bad z";
            return nullptr;
        }
        bone.z = int(z);
        bone.rest.show = bone.frame;
        d->m_bones.push_back(std::move(bone));
    }
    int keys = 0;
    for (auto* a = root->FirstChildElement("animation"); a; a = a->NextSiblingElement("animation"))
    {
        if (int(d->m_animations.size()) >= kMaxAnimations)
        {
            error = "too many animations";
            return nullptr;
        }
        SkeletonAnimation anim;
        if (const char* n = a->Attribute("name")) anim.name = n;
        float frames = 1, loop = 1;
        if (!number(a, "frames", frames, 1, kMaxFrames) || !number(a, "loop", loop, 0, 1))
        {
            error = "animation " + anim.name + ": bad frames or loop";
            return nullptr;
        }
        anim.frames = int(frames);
        anim.loop = loop != 0;
        for (auto* t = a->FirstChildElement("track"); t; t = t->NextSiblingElement("track"))
        {
            const char* bn = t->Attribute("bone");
            int bi = bn ? d->boneIndex(bn) : -1;
            if (bi < 0)
            {
                error = "animation " + anim.name + ": track of an unknown bone";
                return nullptr;
            }
            BoneTrack track;
            track.bone = bi;
            for (auto* k = t->FirstChildElement("key"); k; k = k->NextSiblingElement("key"))
            {
                if (++keys > kMaxKeys)
                {
                    error = "too many keys";
                    return nullptr;
                }
                // Values a key leaves out are the bone's rest values.
                BoneKey key = d->m_bones[size_t(bi)].rest;
                // A blank show marks a key that does not change the picture, so applyPose can look
                // back to an earlier one.
                key.show.clear();
                if (!readKey(k, key, true, error)) return nullptr;
                track.keys.push_back(std::move(key));
            }
            // The sort is stable, so keys on one frame stay in file order. With A and then B at
            // frame 10, applyPose blends towards A before 10 and starts from B at 10, which makes
            // a sudden jump.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const BoneKey& x, const BoneKey& y) { return x.frame < y.frame; });
            // applyPose indexes keys without asking whether there are any, so an empty track must
            // not get in.
            if (!track.keys.empty()) anim.tracks.push_back(std::move(track));
        }
        d->m_animations.push_back(std::move(anim));
    }
    if (d->m_bones.empty())
    {
        error = "no bones";
        return nullptr;
    }
    return d;
}

int SkeletonData::boneIndex(const std::string& name) const
{
    for (size_t i = 0; i < m_bones.size(); ++i)
        if (m_bones[i].name == name) return int(i);
    return -1;
}

// --- Library ----------------------------------------------------------------------------------------

SkeletonLibrary& SkeletonLibrary::instance()
{
    static SkeletonLibrary* l = new SkeletonLibrary;
    return *l;
}

bool SkeletonLibrary::registerModel(const std::string& name)
{
    return registerFiles(name, name + ".png", name + ".plist", name + ".xml");
}

bool SkeletonLibrary::registerFiles(const std::string& name, const std::string& image,
                                    const std::string& plist, const std::string& xml)
{
    // A known name returns at once without reading anything, so changed XML is picked up only
    // after remove.
    if (has(name)) return true;
    auto text = FileSystem::instance().read(xml);
    if (!text)
    {
        KV_WARN("model %s: no %s", name.c_str(), xml.c_str());
        return false;
    }
    std::string error;
    SkeletonData* data = SkeletonData::parse(*text, error);
    if (!data)
    {
        KV_WARN("model %s: damaged %s: %s", name.c_str(), xml.c_str(), error.c_str());
        return false;
    }
    if (!FrameLibrary::instance().addSheet(plist, image))
    {
        KV_WARN("model %s: its sheet could not be read whole", name.c_str());
        // A damaged sheet may still have given most frames; missing ones show nothing.
    }
    m_models[name] = data;
    return true;
}

SkeletonData* SkeletonLibrary::data(const std::string& name) const
{
    auto it = m_models.find(name);
    return it == m_models.end() ? nullptr : it->second.get();
}

void SkeletonLibrary::remove(const std::string& name)
{
    // The frames that came with the model's sheet stay in FrameLibrary.
    m_models.erase(name);
}

// --- Node -------------------------------------------------------------------------------------------

Skeleton::Skeleton() = default;

Skeleton* Skeleton::make(const std::string& model)
{
    SkeletonData* d = SkeletonLibrary::instance().data(model);
    if (!d)
    {
        KV_WARN("no model %s", model.c_str());
        return nullptr;
    }
    return make(d);
}

Skeleton* Skeleton::make(SkeletonData* data)
{
    if (!data) return nullptr;
    auto* s = makeReleasedLater<Skeleton>();
    s->init();
    s->m_data = data;
    // Fades and tints of the whole model reach every bone.
    s->shareOpacity(true);
    s->shareColor(true);
    // Must run before applyPose, which expects a sprite in m_boneNodes for each bone.
    s->buildBones();
    s->applyPose();
    s->tickEveryFrame();
    return s;
}

void Skeleton::buildBones()
{
    for (const BoneSetup& b : m_data->bones())
    {
        Sprite* s = Sprite::make();
        if (!b.frame.empty())
            if (SheetFrame* f = FrameLibrary::instance().frame(b.frame)) s->setFrame(f);
        addChild(s, b.z);
        // A bone without a frame gets a sprite too, or the indices of m_boneNodes and bones()
        // would drift apart.
        m_boneNodes.push_back(s);
    }
}

int Skeleton::animationCount() const
{
    return m_data ? int(m_data->animations().size()) : 0;
}

void Skeleton::setClock(ActionClock* clock)
{
    m_clock = clock;
}

bool Skeleton::play(int index, int loop)
{
    if (!m_data || index < 0 || index >= animationCount()) return false;
    m_index = index;
    // A negative loop takes the animation's own setting, 0 plays once and a positive value
    // repeats.
    m_loop = loop < 0 ? m_data->animations()[size_t(index)].loop : loop != 0;
    m_time = 0;
    m_playing = true;
    applyPose();
    return true;
}

void Skeleton::stop()
{
    // Index, time and pose stay as they are and m_finished is not called; a later play starts
    // again from 0.
    m_playing = false;
}

Node* Skeleton::bone(const std::string& name) const
{
    int i = m_data ? m_data->boneIndex(name) : -1;
    // While an animation plays, update sets this node's position, rotation, scale and opacity
    // again, so a caller's changes to those do not last.
    return i < 0 ? nullptr : m_boneNodes[size_t(i)];
}

void Skeleton::enterStage()
{
    Node::enterStage();
}

void Skeleton::leaveStage()
{
    Node::leaveStage();
}

void Skeleton::update(float dt)
{
    if (!m_playing || !m_data) return;
    float scale = m_speed * (m_clock ? m_clock->timeScale() : 1);
    m_time += dt * scale;
    const SkeletonAnimation& a = m_data->animations()[size_t(m_index)];
    // 30 frames at 24 per second last 1.25 seconds; when looping, a time of 1.5 wraps to 0.25,
    // which keeps the overshoot.
    float length = float(a.frames) / m_data->frameRate();
    bool finished = false;
    if (m_time >= length)
    {
        if (m_loop && length > 0)
            m_time = std::fmod(m_time, length);
        else
        {
            m_time = length;
            m_playing = false;
            finished = true;
        }
    }
    applyPose();
    if (finished && m_finished)
    {
        // The handler may play again or remove this node; keep both alive for the call.
        Ptr<Skeleton> self(this);
        FinishedFn fn = m_finished;
        fn(*this, m_index);
    }
}

void Skeleton::applyPose()
{
    if (!m_data) return;
    const auto& bones = m_data->bones();
    std::vector<BoneKey> local(bones.size());
    // Starting from rest puts a bone back in its place when the current animation has no track for
    // it.
    for (size_t i = 0; i < bones.size(); ++i) local[i] = bones[i].rest;
    if (m_index >= 0)
    {
        const SkeletonAnimation& a = m_data->animations()[size_t(m_index)];
        // The last frame of a non-looping animation holds its final pose.
        float f = std::min(m_time * m_data->frameRate(), float(std::max(0, a.frames - 1)));
        // f stops at the last frame in loops as well: with 30 frames it stays at 29 until the time
        // wraps. If two tracks name one bone, the later one wins.
        for (const BoneTrack& t : a.tracks)
        {
            const auto& keys = t.keys;
            BoneKey& out = local[size_t(t.bone)];
            // n counts the keys at or before f. With keys at 0 and 10 and f at 4, n is 1 and u is
            // 0.4. Before the first key or after the last, k0 and k1 are the same key, so span is
            // 0 and the pose holds.
            size_t n = 0;
            while (n < keys.size() && float(keys[n].frame) <= f) ++n;
            const BoneKey& k0 = keys[n == 0 ? 0 : n - 1];
            const BoneKey& k1 = keys[n < keys.size() ? n : keys.size() - 1];
            float span = float(k1.frame - k0.frame);
            float u = (n == 0 || span <= 0) ? 0 : (f - float(k0.frame)) / span;
            out.position = {lerp(k0.position.x, k1.position.x, u), lerp(k0.position.y, k1.position.y, u)};
            // Angles are blended as plain numbers: 0 to 720 makes two full turns, and 350 to 10
            // goes back through 180.
            out.rotation = lerp(k0.rotation, k1.rotation, u);
            out.scaleX = lerp(k0.scaleX, k1.scaleX, u);
            out.scaleY = lerp(k0.scaleY, k1.scaleY, u);
            out.opacity = uint8_t(std::lround(lerp(k0.opacity, k1.opacity, u)));
            std::string show;
            // Pictures switch and do not blend: the last non-empty show at or before f holds, and
            // without one the bone's own frame is used.
            for (size_t i = 0; i < n; ++i)
                if (!keys[i].show.empty()) show = keys[i].show;
            out.show = show.empty() ? bones[size_t(t.bone)].frame : show;
        }
    }
    // Bones hang flat under the node, so z-orders work across the tree; each takes its parent's
    // place, turn and scale.
    struct World
    {
        Vec2 pos;
        float rot, sx, sy;
        unsigned opacity;
    };
    std::vector<World> world(bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
    {
        const BoneKey& k = local[i];
        World w{k.position, k.rotation, k.scaleX, k.scaleY, k.opacity};
        if (int p = bones[i].parent; p >= 0)
        {
            const World& pw = world[size_t(p)];
            // The minus sign makes a positive rotation clockwise where y points up: a parent
            // turned by 90 puts a child's offset of (10, 0) at (0, -10).
            float rad = -pw.rot * float(std::numbers::pi) / 180;
            float x = k.position.x * pw.sx, y = k.position.y * pw.sy;
            w.pos = {pw.pos.x + x * std::cos(rad) - y * std::sin(rad),
                     pw.pos.y + x * std::sin(rad) + y * std::cos(rad)};
            w.rot = pw.rot + k.rotation;
            w.sx = pw.sx * k.scaleX;
            w.sy = pw.sy * k.scaleY;
            // Opacities multiply down the tree: 128 under 128 gives 128 * 128 / 255 = 64. Dividing
            // by 255 keeps the result within a byte.
            w.opacity = pw.opacity * k.opacity / 255;
        }
        world[i] = w;
        Sprite* s = m_boneNodes[i];
        s->setPosition(w.pos);
        s->setRotation(w.rot);
        s->setScaleX(w.sx);
        s->setScaleY(w.sy);
        s->setOpacity(uint8_t(w.opacity));
        const std::string& want = k.show;
        // The sprite is touched only when the name changes. find is used instead of frame so that
        // a missing name does not log and call m_missing on each pose.
        if (want != s->frameName())
        {
            if (want.empty())
                s->setFrame(static_cast<SheetFrame*>(nullptr));
            else if (SheetFrame* f = FrameLibrary::instance().find(want))
                s->setFrame(f);
        }
    }
}

std::string Skeleton::describe() const
{
    return "Skeleton";
}

} // namespace engine
