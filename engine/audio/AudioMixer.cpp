/*
 * Advances every registered source once a frame, from a hook on the Render phase. The source and
 * listener lists, pause flag and volume belong to the current engine's State, while the backend
 * and the voice counter are statics shared by all engines in the process. MixFrame picks the
 * listener first, then passes it with the pause flag and time step to each source.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

struct AudioMixer::State final : EngineModule {
    explicit State(Engine& engine) {
        engine.AddHook(FramePhase::Render, [this] { AudioMixer::MixFrame(*this); });
    }

    std::vector<Ref<AudioSource>> sources;
    std::vector<Ref<AudioListener>> listeners;
    bool paused = false;
    float volume = 1.0f;
};

namespace {

// The function-local static is built on first use, so a backend exists whenever one is asked for.
std::unique_ptr<AudioBackend>& BackendSlot() {
    static std::unique_ptr<AudioBackend> slot = std::make_unique<NullAudioBackend>();
    return slot;
}

}  // namespace

AudioMixer::State& AudioMixer::Current() {
    return Engine::Current().Module<State>();
}

void AudioMixer::MixFrame(State& s) {
    AudioBackend& out = backend();
    AudioListener* listener = ActiveListener();
    if (listener) out.SetListener(listener->transform()->position(), listener->transform()->rotation());
    // Unscaled time keeps playback moving at its normal rate when game time is slowed or stopped.
    float dt = Time::unscaledDeltaTime();
    // Iterates over a copy, because a source that is added or removed during Advance would change
    // the list and invalidate the iteration. One added meanwhile is first advanced next frame.
    std::vector<Ref<AudioSource>> snapshot = s.sources;
    for (const Ref<AudioSource>& ref : snapshot) {
        AudioSource* source = ref.get();
        if (source && source->isActiveAndEnabled()) source->Advance(dt, s.paused, listener);
    }
}

AudioBackend& AudioMixer::backend() {
    return *BackendSlot();
}

void AudioMixer::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Null brings back the silent default, so backend() always has an object to dereference.
    BackendSlot() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioMixer::Add(AudioSource* source) {
    Current().sources.push_back(source);
}

void AudioMixer::Remove(AudioSource* source) {
    // Also sweeps out references whose source no longer exists.
    std::erase_if(Current().sources, [source](const Ref<AudioSource>& r) { return !r || r.get() == source; });
}

void AudioMixer::Add(AudioListener* listener) {
    Current().listeners.push_back(listener);
}

void AudioMixer::Remove(AudioListener* listener) {
    std::erase_if(Current().listeners,
                  [listener](const Ref<AudioListener>& r) { return !r || r.get() == listener; });
}

AudioListener* AudioMixer::ActiveListener() {
    // The list is in order of enabling, so the listener enabled earliest wins.
    for (const auto& ref : Current().listeners) {
        AudioListener* l = ref.get();
        if (l && l->isActiveAndEnabled() && !l->IsDestroying()) return l;
    }
    return nullptr;
}

bool AudioMixer::paused() {
    return Current().paused;
}

void AudioMixer::SetPaused(bool paused) {
    Current().paused = paused;
}

float AudioMixer::volume() {
    return Current().volume;
}

void AudioMixer::SetVolume(float volume) {
    Current().volume = Mathf::Clamp01(volume);
}

uint64_t AudioMixer::NextVoiceId() {
    static uint64_t next = 0;
    // Counts up from 1 across all engines, so voices on the shared backend never collide.
    return ++next;
}

}  // namespace engine
