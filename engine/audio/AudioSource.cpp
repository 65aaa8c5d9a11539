/*
 * Keeps the voices of one source and tells the audio backend about them. Play and PlayOneShot go
 * through StartVoice, which takes a fresh id and sends the first parameters; from then on Advance
 * moves each voice's time, drops the ended ones and sends the others new parameters. The time
 * counted here, not the backend, decides when a voice ends. Pausing and seeking only change
 * playback, so the backend learns of them at the next Advance, while Stop reaches it at once.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

namespace engine {

void AudioSource::OnEnable() {
    AudioMixer::Add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Stop empties playback, so enabling again starts the clip from its beginning instead of
    // resuming it. It also leaves no voice sounding once the mixer no longer advances this source.
    Stop();
    AudioMixer::Remove(this);
}

bool AudioSource::CanPlay() {
    if (isActiveAndEnabled() && !IsDestroying()) return true;
    Log::Warning("Can't play a disabled audio source.", this);
    return false;
}

void AudioSource::Play() {
    if (!clip || !CanPlay()) return;
    AudioBackend& out = AudioMixer::backend();
    // The old main voice must be stopped while its id is still known; the assignment below
    // overwrites the only record of it.
    if (playback.main) out.StopVoice(playback.main->id);
    playback.paused = false;
    playback.main = StartVoice(clip, 1.0f, ComputedVolume(), loop);
    TraceSound(*clip, volume);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot needs a clip.", this);
        return;
    }
    if (!CanPlay()) return;
    // The scale goes in twice: into the starting gain, and into the voice, because Advance works
    // the gain out anew and needs it again. With a computed volume of 0.8 and a scale of 0.5 both
    // give 0.4.
    playback.oneShots.push_back(StartVoice(oneShot, volumeScale, ComputedVolume() * volumeScale, false));
    TraceSound(*oneShot, volume * volumeScale);
}

AudioSource::Voice AudioSource::StartVoice(std::shared_ptr<AudioClip> voiceClip, float volumeScale,
                                           float gain, bool looping) {
    Voice v;
    v.id = AudioMixer::NextVoiceId();
    v.clip = std::move(voiceClip);
    v.volumeScale = volumeScale;
    v.startFrame = Time::frameCount();
    AudioVoiceParams params;
    params.gain = gain;
    params.pitch = std::max(0.0f, pitch);
    params.loop = looping;
    params.spatialBlend = Mathf::Clamp01(spatialBlend);
    params.rolloff = RolloffFor(AudioMixer::ActiveListener());
    params.position = transform()->position();
    params.paused = AudioMixer::paused() && !ignoreListenerPause;
    AudioMixer::backend().StartVoice(v.id, *v.clip, params);
    return v;
}

void AudioSource::TraceSound(const AudioClip& voiceClip, float requestedVolume) const {
    if (!Trace::On()) return;
    // Rounding to three decimals hides float noise: 0.8f widened to double is about 0.80000001 and
    // is written as 0.8.
    double rounded = std::round(static_cast<double>(requestedVolume) * 1000.0) / 1000.0;
    Trace::Emit("sound", {{"obj", gameObject()->name()}, {"clip", voiceClip.name()}, {"volume", rounded}});
}

void AudioSource::Stop() {
    AudioBackend& out = AudioMixer::backend();
    if (playback.main) out.StopVoice(playback.main->id);
    for (const Voice& v : playback.oneShots)
        out.StopVoice(v.id);
    playback.main.reset();
    playback.oneShots.clear();
    playback.paused = false;
}

void AudioSource::Pause() {
    // Pausing an idle source does nothing, so a one-shot started later is not held by an earlier
    // Pause.
    if (playback.main || !playback.oneShots.empty()) playback.paused = true;
}

void AudioSource::UnPause() {
    playback.paused = false;
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position,
                                          float volume) {
    if (!clip) {
        Log::Warning("PlayClipAtPoint needs a clip.");
        return nullptr;
    }
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    // The clip is set after AddComponent, so an OnEnable run from there finds none and starts
    // nothing. Play below then starts the one voice, with position, blend and volume already in
    // place.
    source->clip = std::move(clip);
    source->spatialBlend = 1.0f;
    source->volume = volume;
    source->playback.destroyWhenDone = true;
    source->Play();
    if (!source->isPlaying()) Destroy(go);
    return source;
}

bool AudioSource::isPlaying() const {
    return !playback.paused && (playback.main || !playback.oneShots.empty());
}

float AudioSource::time() const {
    return playback.main ? playback.main->time : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!playback.main) return;
    // The end itself is allowed: a clip that does not loop then finishes at the next Advance that
    // counts time.
    playback.main->time = std::clamp(seconds, 0.0f, playback.main->clip->length());
}

float AudioSource::RolloffFor(const AudioListener* listener) const {
    float rolloff = 1.0f;
    if (listener && spatialBlend > 0.0f) {
        float d = Vector3::Distance(listener->transform()->position(), transform()->position());
        float near = std::max(0.0f, minDistance);
        if (rolloffMode == AudioRolloffMode::Linear) {
            // With minDistance 10 and maxDistance 110, a distance of 60 gives (110 - 60) / 100 =
            // 0.5. When the range is empty or reversed the fade becomes a step at the near
            // distance, which avoids dividing by zero.
            rolloff = maxDistance > near ? Mathf::Clamp01((maxDistance - d) / (maxDistance - near))
                                         : (d <= near ? 1.0f : 0.0f);
        } else {
            // The inner max keeps the upper bound from falling below the lower one, as std::clamp
            // requires. With minDistance 1 and maxDistance 500, a distance of 4 gives 1 / 4 =
            // 0.25, and anything past 500 stays at 0.002.
            float held = std::clamp(d, near, std::max(near, maxDistance));
            rolloff = held > 0.0f ? std::min(1.0f, near / held) : 1.0f;
        }
    }
    return rolloff;
}

float AudioSource::GainFor(const AudioListener* listener) const {
    // Muting only silences: Advance still counts time, so an unmuted sound is heard from where it
    // has got to.
    if (mute || !listener) return 0.0f;
    float blend = Mathf::Clamp01(spatialBlend);
    // Volume 0.8, listener volume 0.5, blend 0.5 and roll-off 0.25 give 0.4 x (0.5 + 0.125) =
    // 0.25.
    return Mathf::Clamp01(volume) * AudioMixer::volume() * (1.0f - blend + blend * RolloffFor(listener));
}

float AudioSource::ComputedVolume() const {
    return GainFor(AudioMixer::ActiveListener());
}

void AudioSource::Advance(float dt, bool listenerPaused, const AudioListener* listener) {
    bool held = playback.paused || (listenerPaused && !ignoreListenerPause);
    float rate = std::max(0.0f, pitch);
    int frame = Time::frameCount();
    float gain = GainFor(listener);
    float rolloff = RolloffFor(listener);
    AudioBackend& out = AudioMixer::backend();
    // Advances one voice; false once it has ended.
    auto advance = [&](Voice& v, bool looping) {
        if (!held && v.startFrame != frame) {
            v.time += dt * rate;
            float length = v.clip->length();
            if (v.time >= length) {
                // A looping clip without length ends too, since fmod by zero below would give NaN.
                if (!looping || length <= 0.0f) {
                    out.StopVoice(v.id);
                    return false;
                }
                // The overshoot is kept so that loops stay in time: 2.3 seconds into a 2 second
                // clip becomes 0.3.
                v.time = std::fmod(v.time, length);
            }
        }
        AudioVoiceParams params;
        params.gain = gain * v.volumeScale;
        params.pitch = rate;
        params.time = v.time;
        params.loop = looping;
        params.paused = held;
        params.spatialBlend = Mathf::Clamp01(spatialBlend);
        params.rolloff = rolloff;
        params.position = transform()->position();
        out.UpdateVoice(v.id, params);
        return true;
    };
    if (playback.main && !advance(*playback.main, loop)) playback.main.reset();
    std::erase_if(playback.oneShots, [&](Voice& v) { return !advance(v, false); });
    if (playback.destroyWhenDone && !playback.paused && !playback.main && playback.oneShots.empty())
        Destroy(gameObject());
}

}  // namespace engine
