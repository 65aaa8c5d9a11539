#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The backend without a device: it plays nothing and remembers which voices would sound and how,
// so that headless runs and tests can see them.
class NullAudioBackend final : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        AudioVoiceParams params;
    };

    const char* Name() const override { return "null"; }
    void StartVoice(uint64_t voice, const AudioClip& clip, const AudioVoiceParams& params) override;
    void UpdateVoice(uint64_t voice, const AudioVoiceParams& params) override;
    void StopVoice(uint64_t voice) override;

    // The voices started and not yet stopped, by id (start order).
    const std::map<uint64_t, Voice>& voices() const { return active; }

private:
    std::map<uint64_t, Voice> active;
};

}  // namespace engine
