/*
 * Forwards pause and volume to the mixer, so both work without any listener instance, and keeps
 * each listener registered there only while it is enabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixer.h"

namespace engine {

void AudioListener::SetPause(bool paused) {
    AudioMixer::SetPaused(paused);
}

bool AudioListener::IsPaused() {
    return AudioMixer::paused();
}

void AudioListener::SetVolume(float volume) {
    AudioMixer::SetVolume(volume);
}

float AudioListener::volume() {
    return AudioMixer::volume();
}

void AudioListener::OnEnable() {
    AudioMixer::Add(this);
}

void AudioListener::OnDisable() {
    AudioMixer::Remove(this);
}

}  // namespace engine
