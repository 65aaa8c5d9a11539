// The OpenAL backend with the audio model driving it. Where no sound card exists OpenAL Soft's
// own silent output device stands in (ALSOFT_DRIVERS=null, unless the environment picks a
// driver), so the backend's calls run for real; where no device opens at all the tests skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Installs an OpenAL backend for one test and puts the null one back afterwards.
class WithOpenAL {
public:
    WithOpenAL() {
        setenv("ALSOFT_DRIVERS", "null", /*overwrite*/ 0);
        auto made = OpenALAudioBackend::Open(error);
        backend = made.get();
        if (made) AudioMixer::SetBackend(std::move(made));
    }
    ~WithOpenAL() {
        if (backend) AudioMixer::SetBackend(nullptr);
    }
    OpenALAudioBackend* backend = nullptr;
    std::string error;
};

#define PLEXO_REQUIRE_SOUND(al) \
    if (!(al).backend) GTEST_SKIP() << "No sound device: " << (al).error

AudioSource* MakeSource(const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    return source;
}

void MakeListener() {
    GameObject::Create("Main Camera")->AddComponent<AudioListener>();
}

TEST(OpenALBackend, OneShotsPlayOnceAtTheirVolumeAndStopWhenTheClipEnds) {
    TestWorld world;
    WithOpenAL al;
    PLEXO_REQUIRE_SOUND(al);
    MakeListener();
    AudioSource* source = MakeSource("Speaker", {});
    source->volume = 0.8f;
    source->PlayOneShot(AudioClip::Tone("Beep", 0.25f, 440.0f), 0.5f);
    world.Step();
    auto voices = al.backend->Inspect();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].playing);
    EXPECT_FALSE(voices[0].looping);
    EXPECT_NEAR(voices[0].gain2D, 0.4f, 1e-5f);
    EXPECT_NEAR(voices[0].gain3D, 0.0f, 1e-6f) << "a 2D sound has no 3D part";
    world.Advance(0.4f);
    EXPECT_EQ(al.backend->voiceCount(), 0u);
    EXPECT_EQ(al.backend->bufferCount(), 1u) << "the clip's buffer is kept for the next time";
}

TEST(OpenALBackend, LoopsKeepPlayingWithTheirPitchUntilStoppedAndHoldWhilePaused) {
    TestWorld world;
    WithOpenAL al;
    PLEXO_REQUIRE_SOUND(al);
    MakeListener();
    AudioSource* source = MakeSource("Music", {});
    source->clip = AudioClip::Tone("Hum", 0.1f, 220.0f);
    source->loop = true;
    source->pitch = 1.5f;
    source->Play();
    world.Advance(0.5f);
    auto voices = al.backend->Inspect();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].playing);
    EXPECT_TRUE(voices[0].looping);
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.5f);

    AudioListener::SetPause(true);
    world.Step();
    EXPECT_FALSE(al.backend->Inspect()[0].playing);
    AudioListener::SetPause(false);
    world.Step();
    EXPECT_TRUE(al.backend->Inspect()[0].playing);

    source->volume = 0.25f;
    world.Step();
    EXPECT_NEAR(al.backend->Inspect()[0].gain2D, 0.25f, 1e-5f);
    source->Stop();
    EXPECT_EQ(al.backend->voiceCount(), 0u);
}

TEST(OpenALBackend, SpatialBlendMixesThe2DSignalWithThe3DOneFadedLinearlyBetweenMinAndMaxDistance) {
    struct Case {
        float blend;
        float distance;  // along +Z from the listener; linear roll-off from 1 m to 11 m
        float flat, spatial;
    };
    const Case cases[] = {
        {0.0f, 6.0f, 1.0f, 0.0f},   // 2D: distance does nothing
        {1.0f, 0.5f, 0.0f, 1.0f},   // inside the min distance: full
        {1.0f, 6.0f, 0.0f, 0.5f},   // half way: half
        {1.0f, 20.0f, 0.0f, 0.0f},  // past the max distance: silent
        {0.5f, 6.0f, 0.5f, 0.25f},  // half of each
        {0.25f, 8.5f, 0.75f, 0.0625f},
    };
    for (const Case& c : cases) {
        TestWorld world;
        WithOpenAL al;
        PLEXO_REQUIRE_SOUND(al);
        MakeListener();
        AudioSource* source = MakeSource("Footsteps", {0, 0, c.distance});
        source->clip = AudioClip::Tone("Step", 1.0f, 300.0f);
        source->spatialBlend = c.blend;
        source->rolloffMode = AudioRolloffMode::Linear;
        source->minDistance = 1.0f;
        source->maxDistance = 11.0f;
        source->Play();
        world.Step();
        auto voices = al.backend->Inspect();
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_NEAR(voices[0].gain2D, c.flat, 1e-5f) << c.blend << " at " << c.distance;
        EXPECT_NEAR(voices[0].gain3D, c.spatial, 1e-5f) << c.blend << " at " << c.distance;
        EXPECT_NEAR(voices[0].gain2D + voices[0].gain3D, source->ComputedVolume(), 1e-5f);
        EXPECT_EQ(voices[0].position, Vector3(0, 0, c.distance)) << "the 3D part sits at the source";

        // The source moves: its 3D part follows and fades again.
        source->transform()->SetPosition({0, 0, 1.0f});
        world.Step();
        EXPECT_EQ(al.backend->Inspect()[0].position, Vector3(0, 0, 1.0f));
        EXPECT_NEAR(al.backend->Inspect()[0].gain3D, c.blend, 1e-5f);
    }
}

TEST(OpenALBackend, OpeningFallsBackToTheNullBackendWithOneWarning) {
    TestWorld world;
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto backend = OpenALAudioBackend::OpenOrNull();
    const std::string name = backend->Name();
    if (name == "OpenAL") {
        EXPECT_TRUE(world.Log().Warnings().empty());
    } else {
        EXPECT_EQ(name, "null");
        ASSERT_EQ(world.Log().Warnings().size(), 1u);
        EXPECT_NE(world.Log().Warnings()[0].find("No sound device"), std::string::npos);
    }
}

}  // namespace
