/*
 * Stores interleaved samples and synthesizes mono clips. Both factories follow the same path:
 * raise the frequency to at least 1, size the buffer from the duration, fill it, fade its ends and
 * move it into a shared clip.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// Channels and frequency are raised to at least 1 because frameCount and length divide by them.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : clipName(std::move(name)),
      data(std::move(samples)),
      channelCount(std::max(1, channels)),
      sampleRate(std::max(1, frequency)) {}

float AudioClip::length() const {
    return static_cast<float>(frameCount()) / static_cast<float>(sampleRate);
}

int AudioClip::frameCount() const {
    // Integer division drops an incomplete last frame: 5 samples in 2 channels count as 2 frames.
    return static_cast<int>(data.size()) / channelCount;
}

namespace {

int FramesFor(float seconds, int frequency) {
    // Rounds to the nearest frame, so 0.01 s at 44100 gives 441; a negative duration gives an
    // empty clip.
    return std::max(0, static_cast<int>(std::lround(std::max(0.0f, seconds) * std::max(1, frequency))));
}

// Fades the ends in and out over 5 ms so that the clip starts and stops without a click.
void Fade(std::vector<float>& samples, int frequency) {
    // At 44100 this is 220 samples, capped at half the clip so that the two ramps never overlap.
    // Below a frequency of 200 it is 0 and the loop, with its division, is skipped.
    size_t fade = std::min(samples.size() / 2, static_cast<size_t>(frequency / 200));
    for (size_t i = 0; i < fade; ++i) {
        float gain = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float seconds, float hz, float amplitude,
                                           int frequency) {
    frequency = std::max(1, frequency);
    std::vector<float> samples(FramesFor(seconds, frequency));
    for (size_t i = 0; i < samples.size(); ++i) {
        // Computed from the index in double rather than summed step by step, so rounding errors
        // don't pile up over a long tone.
        double phase = 2.0 * Mathf::PI * hz * static_cast<double>(i) / frequency;
        samples[i] = amplitude * static_cast<float>(std::sin(phase));
    }
    Fade(samples, frequency);
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Noise(std::string name, float seconds, float amplitude, int frequency,
                                            uint32_t seed) {
    frequency = std::max(1, frequency);
    std::vector<float> samples(FramesFor(seconds, frequency));
    // Xorshift never leaves a state of 0, so seed 0 is replaced and sounds the same as seed 1.
    uint32_t state = seed ? seed : 1u;
    for (float& s : samples) {
        // xorshift32: small, fixed and independent of the game's random sequence.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to 0..1, then to -1..1, before scaling by the amplitude.
        s = amplitude * (static_cast<float>(state) / 4294967295.0f * 2.0f - 1.0f);
    }
    Fade(samples, frequency);
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1, frequency);
}

}  // namespace engine
