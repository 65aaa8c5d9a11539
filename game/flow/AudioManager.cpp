/*
 * Creates one audio source per kind of sound as children of this object, then keeps music and
 * button clicks in step with the loaded scene. Awake claims the singleton, builds the sources and
 * subscribes to scene loads; every later load silences the two loops, picks the music and wires
 * the new buttons. One-off sounds share the effects source, while a whistle gets a short-lived
 * object of its own. Playing methods return quietly when their clip or source is absent.
 */
#include "game/flow/AudioManager.h"

#include <algorithm>

#include "engine/core/Find.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "game/PersistentSingleton.h"

AudioManager* AudioManager::Instance() {
    return PersistentSingleton<AudioManager>::Instance();
}

void AudioManager::Awake() {
    // A duplicate that loses the claim leaves here with isInstance still false, so its OnDestroy
    // touches neither the listener nor the claim of the live instance.
    if (!PersistentSingleton<AudioManager>::Claim(this)) return;
    isInstance = true;
    musicSource = CreateSource("Music", true, musicVolume);
    effectsSource = CreateSource("Effects", false, 1.0f);
    footStepSource = CreateSource("Footsteps", true, footStepVolume);
    paintSource = CreateSource("Painting", true, paintVolume);
    if (paint) paint->LoadAudioData();
    sceneLoadedListener = engine::SceneManager::sceneLoaded().Add(
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    // The subscription covers only later loads, so the scene that is already active gets its music
    // and button wiring by hand.
    ApplySceneMusic(engine::SceneManager::GetActiveScene());
    StartRoutine(WireSceneButtons());
}

void AudioManager::OnDestroy() {
    if (!isInstance) return;
    engine::SceneManager::sceneLoaded().Remove(sceneLoadedListener);
    PersistentSingleton<AudioManager>::Release(this);
}

engine::AudioSource* AudioManager::CreateSource(const char* name, bool looping, float volume) {
    // Configured while inactive, so that nothing plays on creation.
    auto* go = engine::GameObject::Create(name, transform());
    go->SetActive(false);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = looping;
    source->spatialBlend = 0.0f;
    source->volume = volume;
    go->SetActive(true);
    return source;
}

void AudioManager::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
    // The loop sources belong to this object and not to the scene, so a loop begun in the old
    // scene would otherwise play on in the new one.
    StopFootsteps();
    SetPainting(false);
    ApplySceneMusic(scene);
    StartRoutine(WireSceneButtons());
}

void AudioManager::ApplySceneMusic(const engine::Scene& scene) {
    const auto& clip = scene.name() == "MainMenu" ? mainMenuMusic : gameplayMusic;
    // When the wanted clip is already set, the track continues without a restart, as between two
    // gameplay scenes. A missing clip leaves the earlier music playing.
    if (!clip || !musicSource || musicSource->clip == clip) return;
    musicSource->Stop();
    musicSource->clip = clip;
    musicSource->loop = true;
    musicSource->Play();
}

engine::Routine AudioManager::WireSceneButtons() {
    // One frame later the new scene's objects all exist.
    co_await engine::NextFrame();
    // References to destroyed buttons are dropped first, so the set doesn't grow with each scene.
    std::erase_if(wiredButtons, [](const engine::Ref<engine::Button>& b) { return !b; });
    engine::Scene* active = &engine::SceneManager::GetActiveScene();
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>(true)) {
        if (button->gameObject()->scene() != active) continue;
        // A failed insert means the button already has the listener; adding it again would play
        // the click twice.
        if (!wiredButtons.insert(engine::Ref<engine::Button>(button)).second) continue;
        // The listener checks this reference at click time, since a button may outlive the
        // manager.
        engine::Ref<AudioManager> self = this;
        button->onClick.AddListener([self] {
            if (self) self->PlayButtonClick();
        });
    }
}

void AudioManager::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip || !effectsSource) return;
    effectsSource->PlayOneShot(clip, effectsVolume);
}

void AudioManager::SetFootsteps(bool walking, float normalizedSpeed) {
    if (!footStep || !footStepSource) return;
    // Pitch runs from 0.9 to 1.2, so half speed gives 1.05. It is set on each call, which lets a
    // running loop follow the speed without restarting.
    footStepSource->pitch = 0.9f + 0.3f * engine::Mathf::Clamp01(normalizedSpeed);
    if (walking) {
        if (!footStepSource->isPlaying()) {
            footStepSource->clip = footStep;
            footStepSource->Play();
        }
    } else {
        StopFootsteps();
    }
}

void AudioManager::StopFootsteps() {
    if (footStepSource && footStepSource->isPlaying()) footStepSource->Stop();
}

void AudioManager::SetPainting(bool paintingNow) {
    if (!paint || !paintSource) return;
    if (paintingNow) {
        if (!paintSource->isPlaying()) {
            paintSource->clip = paint;
            paintSource->Play();
        }
    } else if (paintSource->isPlaying()) {
        paintSource->Stop();
    }
}

void AudioManager::PlayPaintStroke() {
    if (!paint || !effectsSource) return;
    float now = engine::Time::realtimeSinceStartup();
    if (now < nextPaintSoundTime) return;
    // Calls inside the next 0.35 real seconds are dropped, not queued: after a stroke at 10.0, one
    // at 10.2 is silent and one at 10.4 sounds.
    nextPaintSoundTime = now + 0.35f;
    effectsSource->PlayOneShot(paint, paintVolume);
}

void AudioManager::PlayWhistleAt(const engine::Vector3& position, float maxDistance, float hunterDistance) {
    if (!whistle || effectsVolume <= 0.0f) return;
    auto* go = engine::GameObject::Create("Hider Whistle");
    go->SetActive(false);
    go->transform()->SetPosition(position);
    auto* source = go->AddComponent<engine::AudioSource>();
    // The divisor is at least 1, which rules out a division by zero. With a range of 20 and the
    // hunter 5 away, closeness is 0.75 and the volume 0.4 + 0.45 = 0.85 of effectsVolume; at or
    // beyond the range it stays at 0.4.
    float closeness = 1.0f - engine::Mathf::Clamp01(hunterDistance / std::max(maxDistance, 1.0f));
    source->clip = whistle;
    source->volume = (0.4f + 0.6f * closeness) * effectsVolume;
    source->loop = false;
    source->playOnAwake = false;
    source->spatialBlend = 0.65f;
    source->rolloffMode = engine::AudioRolloffMode::Linear;
    source->minDistance = 4.0f;
    source->maxDistance = std::max(maxDistance, 3.0f);
    source->dopplerLevel = 0.0f;
    source->priority = 32;
    go->SetActive(true);
    source->Play();
    // The object outlives the clip by a quarter second, so the whistle isn't cut off.
    engine::Destroy(go, whistle->length() + 0.25f);
}
