#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

struct MixerState {
    Engine* engine = nullptr;
    // A new engine may reuse the old one's address; its persistent scene is always a new object.
    ObjectHandle engineMarker;
    std::vector<Ref<AudioSource>> sources;
    std::vector<Ref<AudioListener>> listeners;
    bool paused = false;
    float volume = 1.0f;
};

MixerState& RawState() {
    static MixerState state;
    return state;
}

std::unique_ptr<AudioBackend>& BackendSlot() {
    static std::unique_ptr<AudioBackend> slot = std::make_unique<NullAudioBackend>();
    return slot;
}

MixerState& State() {
    MixerState& s = RawState();
    Engine& current = Engine::Current();
    ObjectHandle marker = current.PersistentScene().handle();
    if (s.engine != &current || s.engineMarker != marker) {
        s = MixerState{};
        s.engine = &current;
        s.engineMarker = marker;
        current.AddHook(FramePhase::Render, [marker] { AudioMixer::MixFrame(marker); });
    }
    return s;
}

}  // namespace

void AudioMixer::MixFrame(ObjectHandle marker) {
    MixerState& s = RawState();
    if (s.engineMarker != marker) return;
    AudioBackend& out = backend();
    AudioListener* listener = ActiveListener();
    if (listener) out.SetListener(listener->transform()->position(), listener->transform()->rotation());
    float dt = Time::unscaledDeltaTime();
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
    BackendSlot() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioMixer::Add(AudioSource* source) {
    State().sources.push_back(source);
}

void AudioMixer::Remove(AudioSource* source) {
    std::erase_if(State().sources, [source](const Ref<AudioSource>& r) { return !r || r.get() == source; });
}

void AudioMixer::Add(AudioListener* listener) {
    State().listeners.push_back(listener);
}

void AudioMixer::Remove(AudioListener* listener) {
    std::erase_if(State().listeners,
                  [listener](const Ref<AudioListener>& r) { return !r || r.get() == listener; });
}

AudioListener* AudioMixer::ActiveListener() {
    for (const auto& ref : State().listeners) {
        AudioListener* l = ref.get();
        if (l && l->isActiveAndEnabled() && !l->IsDestroying()) return l;
    }
    return nullptr;
}

bool AudioMixer::paused() {
    return State().paused;
}

void AudioMixer::SetPaused(bool paused) {
    State().paused = paused;
}

float AudioMixer::volume() {
    return State().volume;
}

void AudioMixer::SetVolume(float volume) {
    State().volume = Mathf::Clamp01(volume);
}

uint64_t AudioMixer::NextVoiceId() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace engine
