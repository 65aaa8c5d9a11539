/*
 * Turns the engine's voices into OpenAL sources and buffers. Open sets up the device and context
 * that the other calls need; StartVoice then gets a shared buffer from BufferFor, makes the
 * sources and lets Apply set and start them. UpdateVoice runs the same Apply on each later change,
 * and StopVoice releases the sources and trims the buffer cache. A sound that cannot be set up
 * gets no entry in voices, so later calls with its id do nothing.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <al.h>
#include <alc.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Buffers no voice plays any more are kept for a while (sounds repeat); past this many the
// least recently used go.
constexpr size_t kKeptBuffers = 64;
// The engine keeps the play position; OpenAL is moved to it when the two drift this far apart
// (a long frame, a paused source).
constexpr float kResyncSeconds = 0.2f;

// The engine's world is left-handed, OpenAL's right-handed: z flips.
void SetPosition(ALuint source, const Vector3& p) {
    alSource3f(source, AL_POSITION, p.x, p.y, -p.z);
}

// Converts samples to 16 bits and sets `channels` to the count of the result, which BufferFor uses
// to pick the format.
std::vector<int16_t> ToPcm16(const AudioClip& clip, int& channels) {
    const std::vector<float>& in = clip.samples();
    channels = clip.channels();
    std::vector<int16_t> out;
    auto pcm = [](float s) {
        // Clamping comes first because a louder sample would not fit in 16 bits. 1.0 becomes
        // 32767, -1.0 becomes -32767 and 0.5 becomes 16384.
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    };
    if (channels <= 2) {
        out.reserve(in.size());
        for (float s : in)
            out.push_back(pcm(s));
        return out;
    }
    // More than two channels: mixed down to one.
    const size_t frames = in.size() / static_cast<size_t>(channels);
    out.reserve(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += in[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        // The average, unlike the sum, stays in range: six channels with 0.6 in one and silence in
        // the others give 0.1.
        out.push_back(pcm(sum / static_cast<float>(channels)));
    }
    channels = 1;
    return out;
}

}  // namespace

// Defined here, where the OpenAL types are known. The backend's constructor and destructor must
// stay in this file too, since unique_ptr needs the complete type to delete it.
struct OpenALAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

OpenALAudioBackend::OpenALAudioBackend() : al(std::make_unique<Device>()) {}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(std::string& error) {
    // Owned from the start, so each early return below runs the destructor, which copes with a
    // missing device or context. The private constructor rules out make_unique.
    std::unique_ptr<OpenALAudioBackend> made(new OpenALAudioBackend());
    made->al->device = alcOpenDevice(nullptr);
    if (!made->al->device) {
        error = "OpenAL could not open a sound device";
        return nullptr;
    }
    made->al->context = alcCreateContext(made->al->device, nullptr);
    if (!made->al->context || !alcMakeContextCurrent(made->al->context)) {
        error = "OpenAL could not make a context on the sound device";
        return nullptr;
    }
    const ALCchar* name = alcGetString(made->al->device, ALC_DEVICE_SPECIFIER);
    made->device = name ? name : "";
    alDistanceModel(AL_NONE);
    // Turns OpenAL's Doppler shift off, so a voice's pitch is just the one passed in its
    // parameters.
    alDopplerFactor(0.0f);
    alGetError();
    return made;
}

std::unique_ptr<AudioBackend> OpenALAudioBackend::OpenOrNull() {
    std::string error;
    if (auto backend = Open(error)) {
        Log::Info("Sound plays through OpenAL on \"" + backend->deviceName() + "\".");
        return backend;
    }
    Log::Warning("No sound device (" + error + "); the game plays silently.");
    return std::make_unique<NullAudioBackend>();
}

OpenALAudioBackend::~OpenALAudioBackend() {
    if (!al->context) {
        if (al->device) alcCloseDevice(al->device);
        return;
    }
    // The order matters: OpenAL refuses to delete a buffer that a source still uses, so sources go
    // first, then buffers. The context is made non-current before it is destroyed, and the device
    // closes last.
    for (auto& [id, v] : voices)
        Release(v);
    voices.clear();
    for (auto& [key, b] : buffers)
        alDeleteBuffers(1, &b.id);
    buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(al->context);
    alcCloseDevice(al->device);
}

OpenALAudioBackend::Buffer* OpenALAudioBackend::BufferFor(const AudioClip& clip) {
    const BufferKey key{reinterpret_cast<uintptr_t>(&clip),
                        reinterpret_cast<uintptr_t>(clip.samples().data()), clip.samples().size()};
    // The pointer stays good while other buffers come and go, because std::map does not move its
    // entries; only erasing this entry ends it.
    if (auto it = buffers.find(key); it != buffers.end()) return &it->second;
    if (clip.frameCount() <= 0) return nullptr;
    int channels = 1;
    std::vector<int16_t> pcm = ToPcm16(clip, channels);
    Buffer b;
    alGenBuffers(1, &b.id);
    alBufferData(b.id, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.frequency());
    // The error flag covers both calls above. A failed buffer is not stored, so the next start of
    // the clip tries again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b.id);
        Log::Warning("The sound " + clip.name() + " could not be handed to OpenAL.");
        return nullptr;
    }
    b.length = clip.length();
    b.stereo = channels == 2;
    return &(buffers[key] = b);
}

void OpenALAudioBackend::StartVoice(uint64_t voice, const AudioClip& clip, const AudioVoiceParams& params) {
    Buffer* b = BufferFor(clip);
    if (!b) return;
    Voice v;
    v.buffer = BufferKey{reinterpret_cast<uintptr_t>(&clip),
                         reinterpret_cast<uintptr_t>(clip.samples().data()), clip.samples().size()};
    v.length = b->length;
    alGenSources(1, &v.flat);
    // Only a mono clip gets the second source, as OpenAL does not place stereo buffers in space.
    if (!b->stereo) alGenSources(1, &v.spatial);
    if (alGetError() != AL_NO_ERROR) {
        // Out of sources: this sound is not heard, the game goes on.
        if (alIsSource(v.flat)) alDeleteSources(1, &v.flat);
        if (v.spatial && alIsSource(v.spatial)) alDeleteSources(1, &v.spatial);
        return;
    }
    // Counted only once the sources exist, so a failed start leaves no user behind that would keep
    // the buffer from being dropped.
    ++b->users;
    b->lastUse = ++uses;
    alSourcei(v.flat, AL_BUFFER, static_cast<ALint>(b->id));
    // A position of zero relative to the listener moves along with it, so this part is heard
    // without direction.
    alSourcei(v.flat, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.flat, AL_POSITION, 0.0f, 0.0f, 0.0f);
    if (v.spatial) {
        alSourcei(v.spatial, AL_BUFFER, static_cast<ALint>(b->id));
        alSourcei(v.spatial, AL_SOURCE_RELATIVE, AL_FALSE);
    }
    // Apply plays a voice when it goes from held to not held. Starting as held makes the first
    // Apply play it, or leave it unstarted if it begins paused.
    v.held = true;  // until Apply starts it
    Apply(v, params, true);
    voices[voice] = v;
}

void OpenALAudioBackend::UpdateVoice(uint64_t voice, const AudioVoiceParams& params) {
    auto it = voices.find(voice);
    if (it != voices.end()) Apply(it->second, params, false);
}

void OpenALAudioBackend::Apply(Voice& v, const AudioVoiceParams& params, bool starting) {
    const ALuint both[2] = {v.flat, v.spatial};
    const ALsizei count = v.spatial ? 2 : 1;
    // The 2D part is (1 - blend), the 3D part blend x roll-off, of what the gain is the sum of.
    const float blend = Mathf::Clamp01(params.spatialBlend);
    const float rolloff = Mathf::Clamp01(params.rolloff);
    const float whole = (1.0f - blend) + blend * rolloff;
    float flatGain = params.gain, spatialGain = 0.0f;
    if (v.spatial) {
        // The gain already contains `whole`, so it is divided out before the split. Gain 0.6 with
        // blend 0.5 and roll-off 0.5 has a whole of 0.75, giving 0.4 flat and 0.2 spatial, which
        // add up to 0.6 again. A fully 3D voice that has faded out has a whole of 0, and the check
        // avoids that division.
        flatGain = whole > 1e-6f ? params.gain * (1.0f - blend) / whole : 0.0f;
        spatialGain = whole > 1e-6f ? params.gain * blend * rolloff / whole : 0.0f;
        alSourcef(v.spatial, AL_GAIN, std::max(0.0f, spatialGain));
        SetPosition(v.spatial, params.position);
    }
    alSourcef(v.flat, AL_GAIN, std::max(0.0f, flatGain));
    // OpenAL takes no pitch of zero, so a voice with pitch 0 is paused and its last AL_PITCH is
    // left alone.
    const bool held = params.paused || !(params.pitch > 0.0f);
    for (ALsizei i = 0; i < count; ++i) {
        if (params.pitch > 0.0f) alSourcef(both[i], AL_PITCH, params.pitch);
        alSourcei(both[i], AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    }
    float wanted = params.time;
    if (params.loop && v.length > 0.0f) wanted = std::fmod(std::max(0.0f, wanted), v.length);
    wanted = std::clamp(wanted, 0.0f, v.length);
    if (starting) {
        for (ALsizei i = 0; i < count; ++i)
            alSourcef(both[i], AL_SEC_OFFSET, wanted);
    } else if (!held) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.flat, AL_SOURCE_STATE, &state);
        float at = 0.0f;
        alGetSourcef(v.flat, AL_SEC_OFFSET, &at);
        float drift = wanted - at;
        // Takes the short way round the loop. In a 10 second clip, wanted 0.05 against 9.95 is a
        // drift of -9.9, which becomes 0.1 and needs no seek.
        if (params.loop && v.length > 0.0f) drift -= v.length * std::round(drift / v.length);
        // Small drifts are left alone because each seek can be heard. A source that is not playing
        // is not moved; one resumed below is checked at the next update.
        if (state == AL_PLAYING && std::fabs(drift) > kResyncSeconds) {
            for (ALsizei i = 0; i < count; ++i)
                alSourcef(both[i], AL_SEC_OFFSET, wanted);
        }
    }
    if (held && !v.held) alSourcePausev(count, both);
    // One call starts both sources together, which keeps the two parts in step.
    if (!held && v.held) alSourcePlayv(count, both);
    v.held = held;
    // Clears the error flag, so that the checks in BufferFor and StartVoice do not blame a new
    // sound for an error made here.
    alGetError();
}

void OpenALAudioBackend::Release(Voice& v) {
    const ALuint both[2] = {v.flat, v.spatial};
    const ALsizei count = v.spatial ? 2 : 1;
    alSourceStopv(count, both);
    // Deleting the sources detaches them from the buffer, which must happen before
    // DropUnusedBuffers may delete it. The buffer itself stays for the next start of the clip.
    alDeleteSources(count, both);
    if (auto it = buffers.find(v.buffer); it != buffers.end())
        it->second.users = std::max(0, it->second.users - 1);
    alGetError();
}

void OpenALAudioBackend::StopVoice(uint64_t voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    Release(it->second);
    voices.erase(it);
    DropUnusedBuffers();
}

void OpenALAudioBackend::DropUnusedBuffers() {
    while (buffers.size() > kKeptBuffers) {
        auto oldest = buffers.end();
        for (auto it = buffers.begin(); it != buffers.end(); ++it) {
            if (it->second.users == 0 &&
                (oldest == buffers.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        }
        // Every buffer left is in use, so the cache may stay above its limit until more voices
        // stop.
        if (oldest == buffers.end()) return;
        alDeleteBuffers(1, &oldest->second.id);
        buffers.erase(oldest);
    }
}

void OpenALAudioBackend::SetListener(const Vector3& position, const Quaternion& rotation) {
    const Vector3 forward = rotation * Vector3(0.0f, 0.0f, 1.0f);
    const Vector3 up = rotation * Vector3(0.0f, 1.0f, 0.0f);
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    // OpenAL wants the forward vector first, then up. Without rotation, forward (0, 0, 1) becomes
    // (0, 0, -1), the way an OpenAL listener faces by default.
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

std::vector<OpenALAudioBackend::VoiceState> OpenALAudioBackend::Inspect() const {
    std::vector<VoiceState> all;
    for (const auto& [id, v] : voices) {
        all.push_back(Read(v));
    }
    return all;
}

OpenALAudioBackend::VoiceState OpenALAudioBackend::Read(const Voice& v) const {
    VoiceState out;
    ALint state = AL_STOPPED, looping = AL_FALSE;
    alGetSourcei(v.flat, AL_SOURCE_STATE, &state);
    alGetSourcei(v.flat, AL_LOOPING, &looping);
    out.playing = state == AL_PLAYING;
    out.looping = looping == AL_TRUE;
    alGetSourcef(v.flat, AL_GAIN, &out.gain2D);
    alGetSourcef(v.flat, AL_PITCH, &out.pitch);
    alGetSourcef(v.flat, AL_SEC_OFFSET, &out.seconds);
    if (v.spatial) {
        alGetSourcef(v.spatial, AL_GAIN, &out.gain3D);
        ALfloat x = 0, y = 0, z = 0;
        alGetSource3f(v.spatial, AL_POSITION, &x, &y, &z);
        // Flips z back, undoing SetPosition.
        out.position = Vector3(x, y, -z);
    }
    return out;
}

}  // namespace engine
