// Skeletal animation: a model is a tree of bones, each showing one frame of the model's sheet, and
// animations that move, turn, scale, fade and re-frame bones by keyframes. A model is registered
// by name from "<name>.png", "<name>.plist" and "<name>.xml" (format in docs/formats.md) and then
// made into any number of skeleton nodes, which play animations by index.
#pragma once

#include "engine/node.h"
#include "engine/sprite.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine
{

class ActionClock;

struct BoneKey
{
    int frame = 0; // animation frame at which these values hold
    Vec2 position;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    uint8_t opacity = 255;
    std::string show; // the sheet frame shown from here on; empty keeps the one shown
};

struct BoneSetup
{
    std::string name;
    int parent = -1; // index of an earlier bone; -1 hangs from the model
    std::string frame;
    int z = 0;
    BoneKey rest; // frame 0 values
};

struct BoneTrack
{
    int bone = 0;
    std::vector<BoneKey> keys; // by ascending frame
};

struct SkeletonAnimation
{
    std::string name;
    int frames = 1; // length in animation frames
    bool loop = true;
    std::vector<BoneTrack> tracks;
};

class SkeletonData : public Ref
{
public:
    static constexpr int kMaxBones = 256;
    static constexpr int kMaxAnimations = 256;
    static constexpr int kMaxKeys = 4096;
    static constexpr int kMaxFrames = 100000;

    // Null, with the reason in error, for damaged or oversized input.
    static SkeletonData* parse(const std::string& xml, std::string& error);

    float frameRate() const { return m_frameRate; }
    const std::vector<BoneSetup>& bones() const { return m_bones; }
    const std::vector<SkeletonAnimation>& animations() const { return m_animations; }
    int boneIndex(const std::string& name) const;

    SkeletonData() = default;

private:
    float m_frameRate = 30;
    std::vector<BoneSetup> m_bones;
    std::vector<SkeletonAnimation> m_animations;
};

class SkeletonLibrary
{
public:
    static SkeletonLibrary& instance();
    // Loads "<name>.png", "<name>.plist" (into the sprite-frame cache) and "<name>.xml"; a name
    // already registered is kept. False, with a warning, when any part is missing or damaged.
    bool registerModel(const std::string& name);
    bool registerFiles(const std::string& name, const std::string& image, const std::string& plist,
                       const std::string& xml);
    bool has(const std::string& name) const { return m_models.count(name) != 0; }
    SkeletonData* data(const std::string& name) const;
    void remove(const std::string& name);
    void clear() { m_models.clear(); }

private:
    std::map<std::string, Ptr<SkeletonData>> m_models;
};

class Skeleton : public Node
{
public:
    using FinishedFn = std::function<void(Skeleton& skeleton, int index)>;

    Skeleton();
    // Null, with a warning, for a model that is not registered.
    static Skeleton* make(const std::string& model);
    static Skeleton* make(SkeletonData* data);

    // Starts animation `index` from its first frame; loop -1 takes the animation's own setting.
    // An index out of range keeps the current animation and answers false.
    bool play(int index, int loop = -1);
    void stop();
    int current() const { return m_index; }
    bool isPlaying() const { return m_playing; }
    int animationCount() const;
    // Animation time per second; 1 by default.
    void setSpeed(float s) { m_speed = s; }
    float speed() const { return m_speed; }
    // Also scale time by this clock's time scale (the battle's clock).
    void setClock(ActionClock* clock);
    // Called when a non-looping animation has played its last frame. The handler may play another
    // animation or remove the skeleton.
    void setFinishedHandler(FinishedFn fn) { m_finished = std::move(fn); }

    // The node of a bone, null for an unknown name.
    Node* bone(const std::string& name) const;
    // Position within the current animation, in animation frames.
    float framePosition() const { return m_time * (m_data ? m_data->frameRate() : 0); }
    SkeletonData* data() const { return m_data.get(); }

    void enterStage() override;
    void leaveStage() override;
    void update(float dt) override;
    // Sets the bones to the current animation's pose.
    void applyPose();
    std::string describe() const override;

private:
    void buildBones();

    Ptr<SkeletonData> m_data;
    std::vector<Sprite*> m_boneNodes; // children, owned through the tree
    Ptr<ActionClock> m_clock;
    FinishedFn m_finished;
    int m_index = -1;
    bool m_loop = true;
    bool m_playing = false;
    float m_time = 0;
    float m_speed = 1;
};

} // namespace engine
