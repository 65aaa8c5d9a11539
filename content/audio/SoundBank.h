#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

class AudioManager;

// The game's sounds, made procedurally: each clip carries the name of the audio service's field
// that holds it, so traces and logs say which sound played.
namespace content {

std::shared_ptr<engine::AudioClip> MakeClip(const char* fieldName);
// Fills every clip of the service.
void AssignSounds(AudioManager& service);

}  // namespace content
