/*
 * Simulates particle systems on the CPU, driven by one hook per engine. OnEnable puts a system in
 * the module's live list and OnDisable takes it out; each frame the hook calls Simulate, which
 * ages and moves the particles and then emits through EmitOver and EmitNow. Play only sets flags,
 * restarts the cycle and reseeds, so its first particles come with the next Simulate. The draws in
 * EmitNow run on the system's own sequence, which Reseed must have filled first; PlaySelf and Emit
 * see to that.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

// One frame hook per engine over the systems on active objects, in the order they became active.
struct ParticleFrameUpdate final : EngineModule {
    explicit ParticleFrameUpdate(Engine& engine) {
        engine.AddHook(FramePhase::Animation, [this] { Run(); });
    }

    void Run() {
        // A copy: a system may start or stop others. The buffer keeps its capacity.
        snapshot.assign(live.begin(), live.end());
        for (const Ref<ParticleSystem>& ref : snapshot) {
            ParticleSystem* ps = ref.get();
            // The copy may hold a system that was disabled or destroyed after it was taken.
            if (!ps || !ps->isActiveAndEnabled() || ps->IsDestroying()) continue;
            ps->Simulate(ps->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
        }
    }

    std::vector<Ref<ParticleSystem>> live;
    std::vector<Ref<ParticleSystem>> snapshot;
};

// Runs `draws` on the system's own sequence of engine::Random, leaving the engine's untouched.
template <class Draws>
void WithSequence(Random::State& sequence, Draws&& draws) {
    Random::State saved = Random::GetState();
    Random::SetState(sequence);
    draws();
    // Keeps the advanced state, so the next batch goes on where this one stopped instead of
    // repeating its draws.
    sequence = Random::GetState();
    Random::SetState(saved);
}

Vector3 ToVector(Random::Point3 p) {
    return {p.x, p.y, p.z};
}

}  // namespace

void ParticleSystem::OnEnable() {
    Engine::Current().Module<ParticleFrameUpdate>().live.push_back(this);
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    auto& live = Engine::Current().Module<ParticleFrameUpdate>().live;
    // Drops this system and, in the same pass, entries whose system is gone.
    std::erase_if(live, [this](const Ref<ParticleSystem>& r) { return !r || r.get() == this; });
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        ps->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    if (!withChildren) {
        StopSelf(stopBehavior);
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        ps->StopSelf(stopBehavior);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        particles.clear();
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        ps->particles.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren) return playing || !particles.empty();
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (ps->playing || !ps->particles.empty()) return true;
    return false;
}

void ParticleSystem::Reseed() {
    // The automatic seed is drawn before the state is saved, so the engine's sequence moves on and
    // the next system gets a different draw. A fixed `randomSeed` leaves the engine's sequence as
    // it was.
    uint32_t seed = useAutoRandomSeed ? Random::NextUInt() : randomSeed;
    Random::State saved = Random::GetState();
    Random::InitState(seed);
    sequence = Random::GetState();
    Random::SetState(saved);
    seeded = true;
}

void ParticleSystem::PlaySelf() {
    // Also covers a non-looping system that is past its duration but still has particles: it does
    // not restart. After a Stop it does, and particles still alive stay.
    if (playing) return;
    playing = true;
    emitting = true;
    cycleTime = 0.0f;
    rateCarry = 0.0f;
    Reseed();
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior stopBehavior) {
    playing = false;
    emitting = false;
    if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles.clear();
}

void ParticleSystem::Emit(int count) {
    if (!seeded) Reseed();
    EmitNow(count);
}

void ParticleSystem::EmitNow(int count) {
    // With a cap of 1000 and 990 alive, a request for 30 is cut to 10. At or over the cap the
    // result is zero or negative and nothing is emitted.
    count = std::min(count, main.maxParticles - particleCount());
    if (count <= 0) return;
    bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    Vector3 origin = transform()->position();
    Quaternion rotation = transform()->rotation();
    WithSequence(sequence, [&] {
        for (int i = 0; i < count; ++i) {
            Particle p;
            Vector3 direction = Vector3::forward();
            if (shape.enabled && shape.shapeType == ParticleSystemShapeType::Cone) {
                Random::Point2 disc = Random::insideUnitCircle();
                Random::Point2 spread = Random::insideUnitCircle();
                // The clamp keeps the tangent finite, as it grows without bound towards 90
                // degrees. At 25 degrees the tilt is about 0.466, so a spread on the edge of the
                // unit circle leans the direction by just 25 degrees.
                float tilt = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
                p.position = Vector3(disc.x, disc.y, 0.0f) * shape.radius;
                direction = Vector3(spread.x * tilt, spread.y * tilt, 1.0f).normalized();
            } else if (shape.enabled) {
                p.position = ToVector(Random::insideUnitSphere()) * shape.radius;
                direction = ToVector(Random::onUnitSphere());
            }
            // The four values each take a draw even when constant, so turning a constant into a
            // range does not shift the draws that follow.
            p.startLifetime = main.startLifetime.Evaluate(Random::value());
            p.remainingLifetime = p.startLifetime;
            p.velocity = direction * main.startSpeed.Evaluate(Random::value());
            p.startSize = main.startSize.Evaluate(Random::value());
            p.startColor = main.startColor.Evaluate(Random::value());
            // Dropped only after its draws, and it still uses up one of `count`.
            if (p.startLifetime <= 0.0f) continue;
            // World particles take the object's position and rotation once, here; local ones get
            // them in WorldPosition whenever they are read.
            if (world) {
                p.position = origin + rotation * p.position;
                p.velocity = rotation * p.velocity;
            }
            particles.push_back(p);
        }
    });
}

// Emits what the rate and the bursts owe for the cycle times [from, to).
void ParticleSystem::EmitOver(float from, float to) {
    if (!emission.enabled) return;
    // At 10 a second and steps of 0.016 s each step adds 0.16: the seventh reaches 1.12, emits one
    // particle and carries 0.12 on.
    rateCarry += std::max(0.0f, emission.rateOverTime) * (to - from);
    int byRate = static_cast<int>(std::floor(rateCarry));
    rateCarry -= static_cast<float>(byRate);
    int byBursts = 0;
    for (const Burst& b : emission.bursts) {
        for (int k = 0; k < std::max(1, b.cycleCount); ++k) {
            float at = b.time + static_cast<float>(k) * std::max(0.0f, b.repeatInterval);
            // Half open, so a burst on the border between two steps fires once. One at or past the
            // duration does not fire, since Simulate never passes a `to` beyond it.
            if (at >= from && at < to) byBursts += std::max(0, b.count);
        }
    }
    EmitNow(byRate + byBursts);
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round, the test turns away NaN as well as zero and negative steps.
    if (!(dt > 0.0f)) return;
    // Age and move what lives.
    Vector3 gravity = Vector3::down() * (kGravity * main.gravityModifier * dt);
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = Quaternion::Inverse(transform()->rotation()) * gravity;
    std::erase_if(particles, [dt](Particle& p) {
        p.remainingLifetime -= dt;
        return p.remainingLifetime <= 0.0f;
    });
    for (Particle& p : particles) {
        // Gravity goes in first, so the position moves with the velocity already updated.
        p.velocity += gravity;
        p.position += p.velocity * dt;
    }
    // Emit for the time this step covers, cycle by cycle.
    if (emitting) {
        // With a duration of zero, `remaining` would never shrink and a looping system would stay
        // in the loop below for good.
        float duration = std::max(main.duration, 0.0001f);
        float remaining = dt;
        while (remaining > 0.0f && emitting) {
            float end = cycleTime + remaining;
            if (end < duration) {
                EmitOver(cycleTime, end);
                cycleTime = end;
                break;
            }
            EmitOver(cycleTime, duration);
            // The time past the cycle's end goes to the next cycle. With duration 5, cycleTime 4.9
            // and dt 0.3, `end` is 5.2: 0.1 s is emitted here and 0.2 s from the start of the next
            // cycle.
            remaining = end - duration;
            if (main.loop) {
                cycleTime = 0.0f;
            } else {
                cycleTime = duration;
                emitting = false;
            }
        }
    }
    if (playing && !emitting && particles.empty()) playing = false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return particle.position;
    return transform()->position() + transform()->rotation() * particle.position;
}

}  // namespace engine
