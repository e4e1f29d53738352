// A particle system: an emitter that gives off short-lived quads of one texture or frame, each
// with its own speed, size, spin and colour over its life. Made from a property list (keys in
// docs/formats.md) or set up in code.
#pragma once

#include "engine/sprite.h"

#include <random>
#include <vector>

namespace engine
{

struct ParticleConfig
{
    std::string texture; // sprite frame name, else image file
    int maxParticles = 100;
    float duration = -1; // seconds of emission; -1 for ever
    float rate = 0;      // particles per second; 0: maxParticles / life
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0; // degrees, 0 = right, 90 = up
    float speed = 50, speedVar = 0; // design units per second
    Vec2 gravity;
    Vec2 sourceVar;                                      // emission area half-extent around the node's origin
    float startSize = 8, startSizeVar = 0, endSize = -1; // -1: same as start
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4 startColor{255, 255, 255, 255}, startColorVar{0, 0, 0, 0};
    Color4 endColor{255, 255, 255, 0}, endColorVar{0, 0, 0, 0};
    bool additive = false;
    // Particles move with the node (true) or stay where they were given off in the world.
    bool relative = true;
};

class ParticleEmitter : public Node
{
public:
    ParticleEmitter();
    static ParticleEmitter* make(const ParticleConfig& config);
    // Null when the file cannot be read or holds no valid configuration.
    static ParticleEmitter* fromFile(const std::string& plistPath);
    // Parses the configuration; false on damaged input (config is then left as default).
    static bool parseConfig(const std::string& text, ParticleConfig& config);

    const ParticleConfig& config() const { return m_config; }
    void stopEmitting() { m_emitting = false; }
    void resetEmitter();
    bool emitting() const { return m_emitting; }
    size_t liveCount() const { return m_particles.size(); }
    // Removed from its parent once emission has ended and the last particle died.
    void setAutoRemove(bool on) { m_autoRemove = on; }

    void enterStage() override;
    void update(float dt) override;
    void drawSelf(Renderer& r, const Transform& world, uint8_t opacity, Color3 color) override;
    std::string describe() const override;

private:
    struct Particle
    {
        Vec2 pos, vel;
        float life, age;
        float size0, size1;
        float spin0, spin1;
        float c0[4], c1[4];
    };
    void emitOne();

    ParticleConfig m_config;
    Ptr<SheetFrame> m_frame;
    std::vector<Particle> m_particles;
    float m_elapsed = 0;
    float m_emitDebt = 0;
    bool m_emitting = true;
    bool m_autoRemove = false;
    std::minstd_rand m_rng{12345};
};

} // namespace engine
