#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through OpenAL Soft. A voice is two OpenAL sources playing its clip in step: one at the
// listener (the 2D part of the signal) and one at the voice's position (the 3D part, panned by
// direction), the voice's gain split between them as the spatial blend mixes them. OpenAL's own
// distance model is off: the engine has already faded the gain with distance (the linear or
// logarithmic roll-off between the source's min and max distance). Clips are uploaded once as
// 16-bit buffers and shared by their voices.
class OpenALAudioBackend final : public AudioBackend {
public:
    // Null (and the reason in `error`) when no device or context opens.
    static std::unique_ptr<OpenALAudioBackend> Open(std::string& error);
    // This backend when a device opens; otherwise one warning and the null backend.
    static std::unique_ptr<AudioBackend> OpenOrNull();
    ~OpenALAudioBackend() override;
    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    const char* Name() const override { return "OpenAL"; }
    const std::string& deviceName() const { return device; }

    void StartVoice(uint64_t voice, const AudioClip& clip, const AudioVoiceParams& params) override;
    void UpdateVoice(uint64_t voice, const AudioVoiceParams& params) override;
    void StopVoice(uint64_t voice) override;
    void SetListener(const Vector3& position, const Quaternion& rotation) override;

    // What OpenAL has been told about each voice, read back from it, in the order they started.
    struct VoiceState {
        bool playing = false;
        bool looping = false;
        float gain2D = 0.0f;
        float gain3D = 0.0f;
        float pitch = 1.0f;
        float seconds = 0.0f;  // the play position
        Vector3 position;      // of the 3D part, in the engine's frame
    };
    std::vector<VoiceState> Inspect() const;
    size_t voiceCount() const { return voices.size(); }
    size_t bufferCount() const { return buffers.size(); }

    // Kept opaque so that no OpenAL header reaches the users of this one.
    struct Device;

private:
    struct Buffer {
        unsigned id = 0;
        int users = 0;
        uint64_t lastUse = 0;
        float length = 0.0f;
        bool stereo = false;
    };
    // A clip's buffer is known by the clip, its sample array and its length.
    struct BufferKey {
        uintptr_t clip = 0;
        uintptr_t samples = 0;
        size_t count = 0;
        auto operator<=>(const BufferKey&) const = default;
    };
    struct Voice {
        unsigned flat = 0;     // the 2D part
        unsigned spatial = 0;  // the 3D part (0 for a stereo clip, which is never panned)
        BufferKey buffer;
        float length = 0.0f;
        bool held = false;
    };

    OpenALAudioBackend();
    Buffer* BufferFor(const AudioClip& clip);
    void Apply(Voice& v, const AudioVoiceParams& params, bool starting);
    void Release(Voice& v);
    void DropUnusedBuffers();
    VoiceState Read(const Voice& v) const;

    std::unique_ptr<Device> al;
    std::string device;
    std::map<uint64_t, Voice> voices;
    std::map<BufferKey, Buffer> buffers;
    uint64_t uses = 0;
};

}  // namespace engine
