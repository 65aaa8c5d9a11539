/*
 * Synthesises the game's sounds as mono float samples. Tunes are lists of notes played end to end,
 * the whistle is two pitch sweeps, and the noisy effects are filtered noise that dies away.
 * MakeClip picks a recipe by name and wraps the samples in a clip, and AssignSounds calls it once
 * for each field it fills. Noise seeds are fixed, so a clip has the same samples each time it is
 * made.
 */
#include "content/audio/SoundBank.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/flow/AudioManager.h"

namespace content {

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265f;

struct Note {
    float hz;  // 0 is a rest
    float seconds;
};

// A short envelope on every note keeps the joins free of clicks.
void AppendNote(std::vector<float>& out, float hz, float seconds, float amplitude, float harmonics = 0.3f) {
    int frames = static_cast<int>(seconds * kRate);
    // Fades last 10 ms, or a quarter of the note if that is shorter. Below four frames the fade is
    // 0 and neither branch below runs, so nothing divides by zero.
    int fade = std::min(frames / 4, kRate / 100);
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = 1.0f;
        if (i < fade) env = static_cast<float>(i) / static_cast<float>(fade);
        if (i > frames - fade) env = static_cast<float>(frames - i) / static_cast<float>(fade);
        float v = 0.0f;
        // Adds a quieter tone an octave up. A rest leaves `v` at 0 but still writes its frames,
        // which keeps the timing.
        if (hz > 0.0f) v = std::sin(2 * kPi * hz * t) + harmonics * std::sin(4 * kPi * hz * t);
        // Dividing by the sum of both strengths keeps the sample within `amplitude`.
        out.push_back(amplitude * env * v / (1.0f + harmonics));
    }
}

std::vector<float> Melody(const std::vector<Note>& notes, float amplitude) {
    std::vector<float> out;
    for (const auto& n : notes)
        AppendNote(out, n.hz, n.seconds, amplitude);
    return out;
}

std::vector<float> Sweep(float fromHz, float toHz, float seconds, float amplitude) {
    std::vector<float> out;
    int frames = static_cast<int>(seconds * kRate);
    float phase = 0.0f;
    for (int i = 0; i < frames; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(frames);
        float hz = fromHz + (toHz - fromHz) * k;
        // Adds up the phase frame by frame. Using sin(2 * pi * hz * t) with a changing `hz` would
        // make the pitch move twice as fast and overshoot `toHz`.
        phase += 2 * kPi * hz / kRate;
        // Fades in over the first 5 % and out over the last 10 % of the sweep.
        float env = std::min(1.0f, std::min(k * 20.0f, (1.0f - k) * 10.0f));
        out.push_back(amplitude * env * std::sin(phase));
    }
    return out;
}

// Noise with an exponential fall, where a larger `decay` ends sooner: a decay of 10 over 0.35 s
// finishes near 3 % of the starting level.
std::vector<float> Burst(float seconds, float amplitude, float decay, uint32_t seed) {
    std::vector<float> out;
    int frames = static_cast<int>(seconds * kRate);
    uint32_t s = seed;
    float low = 0.0f;
    for (int i = 0; i < frames; ++i) {
        s = s * 1664525u + 1013904223u;
        // Drops the low 8 bits of the generator and maps the other 24 to -1 up to just below 1.
        float white = static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
        // A one-pole low-pass: each frame moves a quarter of the way to the new noise value, which
        // dulls the hiss.
        low += 0.25f * (white - low);
        float t = static_cast<float>(i) / kRate;
        out.push_back(amplitude * low * std::exp(-decay * t));
    }
    return out;
}

}  // namespace

// `fieldName` must not be null, since it goes straight into a std::string. A name with no recipe
// returns null.
std::shared_ptr<engine::AudioClip> MakeClip(const char* fieldName) {
    std::string name = fieldName;
    std::vector<float> samples;
    if (name == "mainMenuMusic") {
        samples = Melody({{523, 0.3f},
                          {659, 0.3f},
                          {784, 0.3f},
                          {659, 0.3f},
                          {587, 0.3f},
                          {698, 0.3f},
                          {880, 0.6f},
                          {0, 0.2f},
                          {523, 0.3f},
                          {784, 0.3f},
                          {659, 0.6f},
                          {0, 0.3f}},
                         0.25f);
    } else if (name == "gameplayMusic") {
        samples = Melody({{220, 0.2f},
                          {0, 0.1f},
                          {220, 0.2f},
                          {262, 0.2f},
                          {0, 0.1f},
                          {247, 0.2f},
                          {196, 0.4f},
                          {0, 0.2f},
                          {220, 0.2f},
                          {294, 0.2f},
                          {262, 0.4f},
                          {0, 0.2f}},
                         0.22f);
    } else if (name == "buttonClick") {
        samples = Melody({{1400, 0.04f}}, 0.4f);
    } else if (name == "footStep") {
        samples = Burst(0.28f, 0.5f, 18.0f, 7);
    } else if (name == "gunShot") {
        samples = Burst(0.35f, 0.9f, 10.0f, 11);
    } else if (name == "paint") {
        samples = Burst(0.5f, 0.3f, 2.0f, 23);
    } else if (name == "panelOpen") {
        samples = Melody({{660, 0.07f}, {990, 0.1f}}, 0.35f);
    } else if (name == "huntersComing") {
        samples = Melody({{392, 0.25f}, {311, 0.25f}, {262, 0.25f}, {196, 0.6f}}, 0.45f);
    } else if (name == "whistle") {
        // Rises and then falls. Both sweeps fade at their ends, so the join passes through near
        // silence without a click.
        samples = Sweep(1500, 2200, 0.35f, 0.4f);
        auto back = Sweep(2200, 1600, 0.4f, 0.4f);
        samples.insert(samples.end(), back.begin(), back.end());
    } else {
        return nullptr;
    }
    return std::make_shared<engine::AudioClip>(name, std::move(samples), 1, kRate);
}

// Each string has to match a branch of MakeClip exactly; a misspelt one would leave its field
// null.
void AssignSounds(AudioManager& service) {
    service.mainMenuMusic = MakeClip("mainMenuMusic");
    service.gameplayMusic = MakeClip("gameplayMusic");
    service.buttonClick = MakeClip("buttonClick");
    service.footStep = MakeClip("footStep");
    service.gunShot = MakeClip("gunShot");
    service.paint = MakeClip("paint");
    service.panelOpen = MakeClip("panelOpen");
    service.huntersComing = MakeClip("huntersComing");
    service.whistle = MakeClip("whistle");
}

}  // namespace content
