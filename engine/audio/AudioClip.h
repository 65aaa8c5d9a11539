#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sound data: interleaved float samples in -1..1 at a sample rate, shared by the sources that
// play it. Procedural clips are made by the factories below; decoded files come the same way.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

    // A sine tone of `hz` with 5 ms fades at both ends (no clicks), mono.
    static std::shared_ptr<AudioClip> Tone(std::string name, float seconds, float hz, float amplitude = 0.5f,
                                           int frequency = 44100);
    // White noise from its own fixed generator (it never moves engine::Random), mono.
    static std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float amplitude = 0.5f,
                                            int frequency = 44100, uint32_t seed = 1);

    const std::string& name() const { return clipName; }
    // Seconds: frames / frequency.
    float length() const;
    int channels() const { return channelCount; }
    int frequency() const { return sampleRate; }
    // Frames: samples per channel.
    int frameCount() const;
    // Interleaved by channel.
    const std::vector<float>& samples() const { return data; }

    // Loads the sample data now rather than at the first play. Procedural clips are always
    // loaded; returns whether the data is there.
    bool LoadAudioData() { return true; }

private:
    std::string clipName;
    std::vector<float> data;
    int channelCount = 1;
    int sampleRate = 44100;
};

}  // namespace engine
