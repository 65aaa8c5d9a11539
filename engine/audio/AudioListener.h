#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// The ear: 3D sources are attenuated by their distance to the first enabled listener on an
// active object. Without one nothing is heard (sources still play and time passes).
class AudioListener final : public Behaviour {
public:
    PLEXO_COMPONENT(AudioListener, 0)

    // Pauses every source that does not ignore the listener's pause: their voices hold their
    // place until unpaused. Per engine; a new engine starts unpaused.
    static void SetPause(bool paused);
    static bool IsPaused();
    // The master volume, 0..1 (1 in a new engine).
    static void SetVolume(float volume);
    static float volume();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
