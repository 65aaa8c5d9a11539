#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// Local: particles live in the system's space and follow its object. World: they are released
// into the world where they were born.
enum class ParticleSystemSimulationSpace { Local, World };

// Whether a system keeps simulating off screen. Until the renderer reports visibility every
// system simulates; the mode is kept for it.
enum class ParticleSystemCullingMode { Automatic, PauseAndCatchUp, Pause, AlwaysSimulate };

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// Where particles are born and where they head: Cone from a disc of `radius` on the local XY
// plane along +Z, spread up to `angle` degrees; Sphere from a ball of `radius` outwards.
enum class ParticleSystemShapeType { Sphere, Cone };

// A particle effect simulated on the CPU. Playing, it emits `emission.rateOverTime` particles a
// second and its bursts over each `main.duration` cycle, again and again when it loops; each
// particle lives its start lifetime, moving at its start speed (with gravity scaled by
// `gravityModifier`). It runs once a frame in the animation phase on scaled time (unscaled with
// `useUnscaledTime`) while its object is active, and plays by itself when its object becomes
// active with `playOnAwake`.
//
// isPlaying: from Play until Stop, or until a non-looping system has emitted its duration and
// its last particle has died. isEmitting: from Play until Stop or the end of a non-looping
// duration. Stopped systems let their particles live out unless stopped with a clear. Particles
// born in a frame start at age 0 at its end. Random draws come from engine::Random, through the
// system's own sequence: seeded from the engine's sequence at each Play from a stop (or from
// `randomSeed` when `useAutoRandomSeed` is off), so one seed gives one run.
class ParticleSystem final : public Component {
public:
    PLEXO_COMPONENT(ParticleSystem, 0)

    // A value drawn per particle: a constant, or uniformly between two constants.
    struct MinMaxCurve {
        MinMaxCurve(float constant = 0.0f) : constantMin(constant), constantMax(constant) {}
        MinMaxCurve(float min, float max) : twoConstants(true), constantMin(min), constantMax(max) {}
        bool twoConstants = false;
        float constantMin = 0.0f;
        float constantMax = 0.0f;  // also the constant of a constant curve
        float constant() const { return constantMax; }
        // The value at a draw in 0..1.
        float Evaluate(float draw) const {
            return twoConstants ? Mathf::Lerp(constantMin, constantMax, draw) : constantMax;
        }
    };
    // A colour drawn per particle: a constant, or uniformly between two colours.
    struct MinMaxGradient {
        MinMaxGradient(Color color = Color::white()) : colorMin(color), colorMax(color) {}
        MinMaxGradient(Color min, Color max) : twoColors(true), colorMin(min), colorMax(max) {}
        bool twoColors = false;
        Color colorMin;
        Color colorMax;
        Color Evaluate(float draw) const {
            return twoColors ? Color::Lerp(colorMin, colorMax, draw) : colorMax;
        }
    };
    struct MainModule {
        float duration = 5.0f;  // seconds of one cycle
        bool loop = true;
        bool playOnAwake = true;
        MinMaxCurve startLifetime = 5.0f;  // seconds
        MinMaxCurve startSpeed = 5.0f;     // metres a second
        MinMaxCurve startSize = 1.0f;
        MinMaxGradient startColor;
        float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
        int maxParticles = 1000;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        ParticleSystemCullingMode cullingMode = ParticleSystemCullingMode::Automatic;
        bool useUnscaledTime = false;
    };
    // `count` particles at `time` seconds into each cycle, `cycleCount` times `repeatInterval` apart.
    struct Burst {
        float time = 0.0f;
        int count = 30;
        int cycleCount = 1;
        float repeatInterval = 0.01f;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles a second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;  // off: every particle starts at the centre heading along +Z
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25.0f;  // degrees
        float radius = 1.0f;  // metres
    };
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float startLifetime = 0.0f;
        float remainingLifetime = 0.0f;
        float startSize = 1.0f;
        Color startColor;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes the particles; the play state stays.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    bool isPlaying() const { return playing; }
    bool isEmitting() const { return emitting; }
    // Whether it plays or still has particles (with its children: whether any of them does).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime; }
    const std::vector<Particle>& GetParticles() const { return particles; }
    // A particle's position in the world, whatever the simulation space.
    Vector3 WorldPosition(const Particle& particle) const;

    // One step of `dt` seconds; the frame update calls it.
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior stopBehavior);
    void EmitNow(int count);
    void EmitOver(float from, float to);
    void Reseed();

    std::vector<Particle> particles;
    Random::State sequence;
    bool seeded = false;
    bool playing = false;
    bool emitting = false;
    float cycleTime = 0.0f;
    float rateCarry = 0.0f;  // the fraction of a particle owed by the rate
};

}  // namespace engine
