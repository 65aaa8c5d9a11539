#pragma once

#include <memory>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"

namespace engine {
class Button;
}

// The game's one sound service: scene music, effects, the footstep and painting loops,
// rate-limited paint strokes, positional whistles, and the click sound on every scene button.
// Other components reach it through Instance() and skip the sound when it is absent.
class AudioManager final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(AudioManager, 0)
    PLEXO_SINGLE_INSTANCE()

    static AudioManager* Instance();

    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);
    void PlayButtonClick() { PlayOneShot(buttonClick); }
    void PlayPanelOpen() { PlayOneShot(panelOpen); }
    void PlayGunShot() { PlayOneShot(gunShot); }
    void PlayHuntersComing() { PlayOneShot(huntersComing); }
    void SetFootsteps(bool walking, float normalizedSpeed);
    void StopFootsteps();
    void SetPainting(bool paintingNow);
    void PlayPaintStroke();
    void PlayWhistleAt(const engine::Vector3& position, float maxDistance, float hunterDistance);

    // Set with the scene.
    // Music
    std::shared_ptr<engine::AudioClip> mainMenuMusic;
    std::shared_ptr<engine::AudioClip> gameplayMusic;
    // Sound Effects
    std::shared_ptr<engine::AudioClip> buttonClick;
    std::shared_ptr<engine::AudioClip> footStep;
    std::shared_ptr<engine::AudioClip> gunShot;
    std::shared_ptr<engine::AudioClip> paint;
    std::shared_ptr<engine::AudioClip> panelOpen;
    std::shared_ptr<engine::AudioClip> huntersComing;
    std::shared_ptr<engine::AudioClip> whistle;
    // Volumes, 0..1
    float musicVolume = 0.55f;
    float effectsVolume = 1.0f;
    float footStepVolume = 0.65f;
    float paintVolume = 0.7f;

    engine::AudioSource* MusicSource() const { return musicSource.get(); }
    engine::AudioSource* EffectsSource() const { return effectsSource.get(); }
    engine::AudioSource* FootStepSource() const { return footStepSource.get(); }
    engine::AudioSource* PaintSource() const { return paintSource.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::AudioSource* CreateSource(const char* name, bool looping, float volume);
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    void ApplySceneMusic(const engine::Scene& scene);
    engine::Routine WireSceneButtons();

    engine::Ref<engine::AudioSource> musicSource, effectsSource, footStepSource, paintSource;
    float nextPaintSoundTime = 0.0f;  // real seconds
    std::set<engine::Ref<engine::Button>> wiredButtons;
    engine::ListenerHandle sceneLoadedListener;
    bool isInstance = false;
};
