/*
 * Keeps a map of voices by id that StartVoice fills, UpdateVoice refreshes and StopVoice empties.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

void NullAudioBackend::StartVoice(uint64_t voice, const AudioClip& clip, const AudioVoiceParams& params) {
    active[voice] = Voice{clip.name(), params};
}

void NullAudioBackend::UpdateVoice(uint64_t voice, const AudioVoiceParams& params) {
    auto it = active.find(voice);
    // An unknown id is ignored; indexing the map instead would bring a stopped voice back without
    // a clip name.
    if (it != active.end()) it->second.params = params;
}

void NullAudioBackend::StopVoice(uint64_t voice) {
    active.erase(voice);
}

}  // namespace engine
