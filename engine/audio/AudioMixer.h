#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"

namespace engine {

class AudioListener;
class AudioSource;

// Runs the sound of the current engine: once a frame (in the render phase, on unscaled time) it
// advances every enabled source's voices and hands them to the backend. It also holds the
// listener's pause and volume, which belong to the engine they were set in (its state is an engine
// module, so a new engine starts unpaused at full volume). The backend is the process's; it is the
// null backend until another is set.
class AudioMixer {
public:
    AudioMixer() = delete;

    static AudioBackend& backend();
    // Replaces the backend (null restores the null backend). Voices already started stay with
    // the old one, so this belongs before the first sound.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);

    // Used by AudioSource and AudioListener.
    static void Add(AudioSource* source);
    static void Remove(AudioSource* source);
    static void Add(AudioListener* listener);
    static void Remove(AudioListener* listener);
    // The first enabled listener on an active object, in the order they were enabled.
    static AudioListener* ActiveListener();
    static bool paused();
    static void SetPaused(bool paused);
    static float volume();
    static void SetVolume(float volume);
    // Unique in the process, so that a backend never sees an id twice.
    static uint64_t NextVoiceId();

private:
    struct State;
    static State& Current();
    static void MixFrame(State& s);
};

}  // namespace engine
