/*
 * Simulates and draws a particle emitter node. Settings arrive as property list text or a ready
 * config; parseConfig bounds the values read from text, and make copies the config and finds the
 * image. Each update then spawns particles at the configured rate, ages and moves them and drops
 * the expired ones, while drawSelf only reads the list. Size, spin and color get a start and an
 * end value at birth, so drawing derives the current look from a particle's age alone.
 */
#include "engine/particles.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "plist.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine
{
namespace
{
constexpr int kMaxParticles = 5000;
constexpr float kDegToRad = float(std::numbers::pi) / 180;
} // namespace

ParticleEmitter::ParticleEmitter()
{
    setAnchor({0, 0});
}

ParticleEmitter* ParticleEmitter::make(const ParticleConfig& config)
{
    auto* p = makeReleasedLater<ParticleEmitter>();
    p->init();
    p->m_config = config;
    // A config built in code has not passed through parseConfig, so the limit is applied here too;
    // update and the reserve below rely on it.
    p->m_config.maxParticles = std::clamp(config.maxParticles, 1, kMaxParticles);
    if (!config.texture.empty())
    {
        // The name is tried as a sheet frame first, then as an image file used whole. If both fail
        // the emitter is still made, and drawSelf fills plain colored squares.
        p->m_frame = FrameLibrary::instance().find(config.texture);
        if (!p->m_frame)
            if (Texture* t = TextureStore::instance().load(config.texture)) p->m_frame = SheetFrame::make(t);
        if (!p->m_frame) KV_WARN("particles: no image %s", config.texture.c_str());
    }
    // update never lets the count exceed maxParticles, so this single reservation avoids
    // reallocation while emitting.
    p->m_particles.reserve(size_t(p->m_config.maxParticles));
    p->tickEveryFrame();
    return p;
}

ParticleEmitter* ParticleEmitter::fromFile(const std::string& path)
{
    auto text = FileSystem::instance().read(path);
    if (!text)
    {
        KV_WARN("no particle file %s", path.c_str());
        return nullptr;
    }
    ParticleConfig c;
    if (!parseConfig(*text, c))
    {
        KV_WARN("damaged particle file %s", path.c_str());
        return nullptr;
    }
    return make(c);
}

// Works on a local config and assigns out only at the end, so a failed parse leaves the caller's
// settings untouched.
bool ParticleEmitter::parseConfig(const std::string& text, ParticleConfig& out)
{
    std::string error;
    auto root = plist::parse(text, error);
    if (!root) return false;
    ParticleConfig c;
    // The clamp covers the fallback as well as the file's value, so a result always lies within lo
    // and hi.
    auto num = [&](const char* key, float fallback, float lo, float hi)
    {
        double v = root->numberOr(key, fallback);
        return float(std::clamp(v, double(lo), double(hi)));
    };
    auto color = [&](const char* prefix, Color4 fallback)
    {
        auto ch = [&](const char* suffix, uint8_t f)
        {
            std::string k = std::string(prefix) + suffix;
            // Files hold channels as 0 to 1: 0.5 becomes 127.5 and rounds to 128. Dividing the
            // fallback by 255 first lets it survive the round trip unchanged.
            return uint8_t(std::lround(std::clamp(root->numberOr(k, f / 255.0), 0.0, 1.0) * 255));
        };
        return Color4{ch("Red", fallback.r), ch("Green", fallback.g), ch("Blue", fallback.b),
                      ch("Alpha", fallback.a)};
    };
    c.texture = root->textOr("texture", "");
    c.maxParticles = int(num("maxParticles", 100, 1, kMaxParticles));
    // A negative duration means emitting without end; update compares the elapsed time only when
    // it is 0 or more.
    c.duration = num("duration", -1, -1, 1e6f);
    c.rate = num("rate", 0, 0, 1e5f);
    // The lower bound keeps life above zero, since it is used as a divisor.
    c.life = num("life", 1, 0.001f, 1e4f);
    c.lifeVar = num("lifeVariance", 0, 0, 1e4f);
    c.angle = num("angle", 90, -1e4f, 1e4f);
    c.angleVar = num("angleVariance", 0, 0, 360);
    c.speed = num("speed", 50, -1e5f, 1e5f);
    c.speedVar = num("speedVariance", 0, 0, 1e5f);
    c.gravity = {num("gravityX", 0, -1e5f, 1e5f), num("gravityY", 0, -1e5f, 1e5f)};
    c.sourceVar = {num("sourceVarianceX", 0, 0, 1e4f), num("sourceVarianceY", 0, 0, 1e4f)};
    c.startSize = num("startSize", 8, 0, 1e4f);
    c.startSizeVar = num("startSizeVariance", 0, 0, 1e4f);
    // A negative end size means the particle keeps its start size; emitOne resolves this.
    c.endSize = num("endSize", -1, -1, 1e4f);
    c.startSpin = num("startSpin", 0, -1e5f, 1e5f);
    c.startSpinVar = num("startSpinVariance", 0, 0, 1e5f);
    c.endSpin = num("endSpin", 0, -1e5f, 1e5f);
    c.endSpinVar = num("endSpinVariance", 0, 0, 1e5f);
    c.startColor = color("startColor", c.startColor);
    c.startColorVar = color("startColorVariance", c.startColorVar);
    c.endColor = color("endColor", c.endColor);
    c.endColorVar = color("endColorVariance", c.endColorVar);
    c.additive = root->numberOr("additive", 0) != 0;
    c.relative = root->numberOr("relative", 1) != 0;
    out = c;
    return true;
}

void ParticleEmitter::resetEmitter()
{
    m_particles.clear();
    m_elapsed = 0;
    m_emitDebt = 0;
    m_emitting = true;
}

void ParticleEmitter::enterStage()
{
    Node::enterStage();
}

void ParticleEmitter::emitOne()
{
    std::uniform_real_distribution<float> u(-1, 1);
    auto var = [&](float base, float v) { return base + v * u(m_rng); };
    const ParticleConfig& c = m_config;
    Particle p;
    // Relative particles live in the node's own space and move with it. Free ones start at the
    // emitter's world position and no longer follow the node once born.
    Vec2 origin = c.relative ? Vec2{} : toWorld({0, 0});
    p.pos = {origin.x + c.sourceVar.x * u(m_rng), origin.y + c.sourceVar.y * u(m_rng)};
    // The variance spreads to both sides: angle 90 with variance 10 gives 80 to 100 degrees, where
    // 90 points up.
    float a = var(c.angle, c.angleVar) * kDegToRad;
    float s = var(c.speed, c.speedVar);
    p.vel = {std::cos(a) * s, std::sin(a) * s};
    // Variance can push the life to zero or below, and drawSelf divides by it, hence the floor.
    p.life = std::max(0.001f, var(c.life, c.lifeVar));
    p.age = 0;
    p.size0 = std::max(0.0f, var(c.startSize, c.startSizeVar));
    p.size1 = c.endSize < 0 ? p.size0 : std::max(0.0f, c.endSize);
    p.spin0 = var(c.startSpin, c.startSpinVar);
    p.spin1 = var(c.endSpin, c.endSpinVar);
    // Results are stored as 0 to 1 and clamped: base 200 with variance 100 spans 100 to 300, and
    // everything above 255 ends as 1.
    auto chan = [&](uint8_t base, uint8_t v)
    { return std::clamp((base + v * u(m_rng)) / 255.0f, 0.0f, 1.0f); };
    p.c0[0] = chan(c.startColor.r, c.startColorVar.r);
    p.c0[1] = chan(c.startColor.g, c.startColorVar.g);
    p.c0[2] = chan(c.startColor.b, c.startColorVar.b);
    p.c0[3] = chan(c.startColor.a, c.startColorVar.a);
    p.c1[0] = chan(c.endColor.r, c.endColorVar.r);
    p.c1[1] = chan(c.endColor.g, c.endColorVar.g);
    p.c1[2] = chan(c.endColor.b, c.endColorVar.b);
    p.c1[3] = chan(c.endColor.a, c.endColorVar.a);
    m_particles.push_back(p);
}

void ParticleEmitter::update(float dt)
{
    if (dt <= 0) return;
    const ParticleConfig& c = m_config;
    if (m_emitting)
    {
        // Without a rate, the emitter spawns just enough to keep itself full: 100 particles living
        // 1 s give 100 per second.
        float rate = c.rate > 0 ? c.rate : float(c.maxParticles) / std::max(0.001f, c.life);
        // The debt carries fractions between ticks. At 100 per second and 1/60 s it grows by 1.67,
        // so one particle is born and 0.67 is kept.
        m_emitDebt += rate * dt;
        while (m_emitDebt >= 1 && int(m_particles.size()) < c.maxParticles)
        {
            emitOne();
            m_emitDebt -= 1;
        }
        // While the list is full the debt would keep growing and burst out once places came free,
        // so at most one particle stays owed.
        if (int(m_particles.size()) >= c.maxParticles) m_emitDebt = std::min(m_emitDebt, 1.0f);
        m_elapsed += dt;
        // Checked after emitting, so even a duration of 0 gets one tick of particles.
        if (c.duration >= 0 && m_elapsed >= c.duration) m_emitting = false;
    }
    for (auto& p : m_particles)
    {
        p.age += dt;
        // Velocity changes before position, so gravity already affects this step; particles born
        // in this tick take part too.
        p.vel = p.vel + c.gravity * dt;
        p.pos = p.pos + p.vel * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
    // Kept as the last statement, so no member is used after the node has left its parent.
    if (m_autoRemove && !m_emitting && m_particles.empty()) leaveParent(true);
}

void ParticleEmitter::drawSelf(Renderer& r, const Transform& world, uint8_t opacity, Color3 color)
{
    if (m_particles.empty()) return;
    Texture* tex = m_frame ? m_frame->texture() : nullptr;
    Rect src = m_frame ? m_frame->pixelRect() : Rect{};
    // Free particles are in world coordinates already; remove the node's own transform from them.
    Transform place = m_config.relative ? world : Transform{};
    Blend blend = m_config.additive ? Blend::Additive : Blend::Alpha;
    for (const Particle& p : m_particles)
    {
        float t = std::min(1.0f, p.age / p.life);
        float size = p.size0 + (p.size1 - p.size0) * t;
        // Negated because positive spin turns clockwise, while the rotation below is
        // counter-clockwise with y up.
        float spin = (p.spin0 + (p.spin1 - p.spin0) * t) * -kDegToRad;
        float h = size / 2, cs = std::cos(spin), sn = std::sin(spin);
        auto corner = [&](float x, float y) {
            return place.apply({p.pos.x + x * cs - y * sn, p.pos.y + x * sn + y * cs});
        };
        // Lower left, lower right, upper right, upper left: the order in which Renderer::quad
        // assigns texture corners.
        Vec2 q[4] = {corner(-h, -h), corner(h, -h), corner(h, h), corner(-h, h)};
        auto ch = [&](int i) { return p.c0[i] + (p.c1[i] - p.c0[i]) * t; };
        Color4 c{uint8_t(ch(0) * float(color.r)), uint8_t(ch(1) * float(color.g)),
                 uint8_t(ch(2) * float(color.b)), uint8_t(ch(3) * float(opacity))};
        if (tex)
            r.quad(tex, q, src, c, blend);
        else
            r.fill(q, c);
    }
}

std::string ParticleEmitter::describe() const
{
    return "ParticleEmitter " + m_config.texture;
}

} // namespace engine
