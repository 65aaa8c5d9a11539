#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;

// How one voice sounds this frame. `gain` already holds the source's volume, its one-shot
// scale, the listener's volume and the distance roll-off blended by `spatialBlend`; a backend
// that pans uses `position` and `spatialBlend` for direction only, and `rolloff` (the distance
// fade on its own) to tell how much of the gain is the 2D part (1 - blend) and how much the 3D
// part (blend x rolloff).
struct AudioVoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    float time = 0.0f;  // seconds into the clip
    bool loop = false;
    bool paused = false;  // by the source or by the listener
    float spatialBlend = 0.0f;
    float rolloff = 1.0f;
    Vector3 position;
};

// Where sound goes. The engine keeps the playback model (which voices play, their times, when
// they end, on unscaled time) so that the game runs the same with or without a sound device;
// a backend renders the voices it is told about. The null backend is the default; a device
// backend is installed with AudioMixer::SetBackend before the first sound.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    // A voice starts playing `clip` at params.time.
    virtual void StartVoice(uint64_t voice, const AudioClip& clip, const AudioVoiceParams& params) = 0;
    // Once a frame for every voice that has started and not stopped.
    virtual void UpdateVoice(uint64_t voice, const AudioVoiceParams& params) = 0;
    // The voice ended or was stopped; its id is not used again.
    virtual void StopVoice(uint64_t voice) = 0;
    // Once a frame, before the voices: where the ear is.
    virtual void SetListener(const Vector3& position, const Quaternion& rotation) {
        (void)position;
        (void)rotation;
    }
};

}  // namespace engine
