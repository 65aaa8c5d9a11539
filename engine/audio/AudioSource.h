#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioListener;

// How a 3D source fades with its distance d to the listener. Linear: 1 up to minDistance, then
// straight down to 0 at maxDistance. Logarithmic: minDistance / d from minDistance on, held at
// its value at maxDistance beyond it.
enum class AudioRolloffMode { Logarithmic, Linear };

// Plays clips on its object: one clip at a time with Play (which may loop) and any number of
// overlapping one-shots. Playback runs on unscaled time at `pitch` times real speed, so sounds
// keep playing while the game's time scale is 0; it holds while the source or the listener is
// paused. A source that is disabled or on an inactive object stops, and plays its clip again
// when enabled with `playOnAwake`.
//
// The volume heard is volume x listener volume x (1 - spatialBlend + spatialBlend x roll-off),
// 0 when muted or without a listener. Each Play and one-shot writes a "sound" trace event with
// the object's name, the clip and the volume asked for (volume x volume scale).
class AudioSource final : public Behaviour {
public:
    PLEXO_COMPONENT(AudioSource, 0)

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    bool ignoreListenerPause = false;
    float volume = 1.0f;        // 0..1
    float pitch = 1.0f;         // playback rate; below 0 counts as 0
    float spatialBlend = 0.0f;  // 0 plays in 2D, 1 fully in 3D
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;  // metres
    float maxDistance = 500.0f;
    float dopplerLevel = 1.0f;  // kept for a device backend
    int priority = 128;         // 0 is the most important, 256 the least

    // Starts `clip` from its beginning (one-shots go on). A disabled source logs a warning.
    void Play();
    // Stops the clip and the one-shots.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` once over whatever plays, at volume x volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    // Plays the clip once at a point, fully 3D, from a new object "One shot audio" that is
    // destroyed when the clip has played. Returns its source (valid now).
    static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position,
                                        float volume = 1.0f);

    // True while the clip or a one-shot plays and the source is not paused (also while only
    // the listener is paused).
    bool isPlaying() const;
    // Seconds into the clip played with Play; 0 when it does not play.
    float time() const;
    void SetTime(float seconds);

    // The gain of the clip heard now (see above), before any one-shot's scale.
    float ComputedVolume() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioMixer;

    struct Voice {
        uint64_t id = 0;
        std::shared_ptr<AudioClip> clip;
        float time = 0.0f;
        float volumeScale = 1.0f;
        int startFrame = 0;  // a voice starts counting time in the frame after it started
    };
    // What plays now. A copy of the source (Instantiate) starts silent.
    struct Playback {
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) = delete;
        std::optional<Voice> main;
        std::vector<Voice> oneShots;
        bool paused = false;
        bool destroyWhenDone = false;
    };

    bool CanPlay();
    Voice StartVoice(std::shared_ptr<AudioClip> voiceClip, float volumeScale, float gain, bool looping);
    void TraceSound(const AudioClip& voiceClip, float requestedVolume) const;
    float GainFor(const AudioListener* listener) const;
    // The distance fade alone, 0..1 (1 without a listener or in 2D).
    float RolloffFor(const AudioListener* listener) const;
    // One frame of `dt` unscaled seconds.
    void Advance(float dt, bool listenerPaused, const AudioListener* listener);

    Playback playback;
};

}  // namespace engine
