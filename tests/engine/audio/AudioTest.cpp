/*
 * Tests audio sources, the listener and generated clips against a silent backend that keeps its
 * voices in a list the tests can inspect. Playback moves only when a test steps its TestWorld,
 * usually by 0.1 s, so play times and clip ends can be worked out by hand. Some tests also capture
 * the engine trace in a string stream and check the sound events written to it. The small helpers
 * create sources and listeners with known settings, so that nothing starts by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "tests/support/TestWorld.h"

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::GameObject;
using engine::Vector3;

namespace {

// 44100 frames a second make these lengths exact.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    return AudioClip::Tone(name, seconds, 440.0f);
}

AudioSource* MakeSource(const char* name, Vector3 at = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* source = go->AddComponent<AudioSource>();
    // Switched off so that a source is silent until its test calls Play.
    source->playOnAwake = false;
    return source;
}

AudioListener* MakeListener(Vector3 at = {}) {
    GameObject* go = GameObject::Create("Main Camera");
    go->transform()->SetPosition(at);
    return go->AddComponent<AudioListener>();
}

const engine::NullAudioBackend& Backend() {
    // The cast is to a reference, so a different backend throws std::bad_cast here instead of
    // giving a null pointer.
    return dynamic_cast<const engine::NullAudioBackend&>(engine::AudioMixer::backend());
}

std::vector<nlohmann::json> SoundEvents(const std::stringstream& trace) {
    std::vector<nlohmann::json> out;
    // Reads from a copy of the text, so the trace stream keeps its position and can still be
    // written to. Every line must be valid JSON, or parse throws.
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        auto event = nlohmann::json::parse(line);
        if (event["ev"] == "sound") out.push_back(event);
    }
    return out;
}

// Closes the trace when the test ends, whatever happens.
struct TraceInto {
    explicit TraceInto(std::stringstream& s) { engine::Trace::OpenStream(&s); }
    ~TraceInto() { engine::Trace::Close(); }
};

}  // namespace

TEST(AudioSource, OneShotsOverlapEndOnTheirOwnAndWriteSoundEvents) {
    std::stringstream trace;
    // Order matters: the stream is declared first and the guard second, so the trace is closed
    // before its stream is destroyed. The world comes last and is torn down while the trace is
    // still open.
    TraceInto tracing(trace);
    TestWorld world(0.1f);
    MakeListener();
    AudioSource* effects = MakeSource("Effects");
    effects->volume = 0.8f;
    auto click = Clip("Click", 0.25f);
    auto sting = Clip("Hunters Coming", 0.5f);
    effects->PlayOneShot(click, 0.5f);
    world.Step();
    effects->PlayOneShot(sting);
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_EQ(Backend().voices().size(), 2u);
    // The source's volume times the one-shot's scale: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Backend().voices().begin()->second.params.gain, 0.4f);
    world.Step(2);  // the click has played 0.3 s: over
    ASSERT_EQ(Backend().voices().size(), 1u);
    EXPECT_EQ(Backend().voices().begin()->second.clip, "Hunters Coming");
    EXPECT_TRUE(effects->isPlaying());
    // The sting began one step after the click. With the two steps above, these three bring it to
    // 0.5 s, its full length.
    world.Step(3);
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_TRUE(Backend().voices().empty());

    auto sounds = SoundEvents(trace);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["obj"], "Effects");
    EXPECT_EQ(sounds[0]["clip"], "Click");
    // The comparison is with the double 0.4, so the trace has to write the gain as a short
    // decimal. The float 0.4 widened to a double would be about 0.400000006 and fail.
    EXPECT_EQ(sounds[0]["volume"], 0.4);
    EXPECT_EQ(sounds[0]["f"], 0);
    EXPECT_EQ(sounds[1]["clip"], "Hunters Coming");
    EXPECT_EQ(sounds[1]["volume"], 0.8);
    // One step had run when the sting started, so its event belongs to frame 1.
    EXPECT_EQ(sounds[1]["f"], 1);
}

TEST(AudioSource, PlaysOnUnscaledTimeAtItsPitchAndLoopsOrEnds) {
    struct Case {
        bool loop;
        float pitch;
        int steps;  // of 0.1 s on a 0.5 s clip
        bool playing;
        float time;
    };
    // Time is steps x 0.1 s x pitch, wrapped at 0.5 s when looping: 7 steps at pitch 1 give 0.7
    // and so 0.2, and 3 steps at pitch 2 give 0.6 and so 0.1. A clip that ends goes back to time
    // 0. At pitch 0 the clip never advances and so never ends.
    const Case cases[] = {
        {false, 1.0f, 4, true, 0.4f}, {false, 1.0f, 5, false, 0.0f}, {true, 1.0f, 7, true, 0.2f},
        {true, 2.0f, 3, true, 0.1f},  {false, 2.0f, 3, false, 0.0f}, {false, 0.0f, 20, true, 0.0f},
    };
    for (const Case& c : cases) {
        TestWorld world(0.1f);
        // Game time stands still here, so any progress must come from unscaled time.
        engine::Time::SetTimeScale(0.0f);
        AudioSource* s = MakeSource("Footsteps");
        s->clip = Clip("Step", 0.5f);
        s->loop = c.loop;
        s->pitch = c.pitch;
        s->Play();
        EXPECT_EQ(s->time(), 0.0f);
        world.Step(c.steps);
        EXPECT_EQ(s->isPlaying(), c.playing) << c.loop << " " << c.pitch << " " << c.steps;
        EXPECT_NEAR(s->time(), c.time, 1e-5) << c.loop << " " << c.pitch << " " << c.steps;
    }
}

TEST(AudioSource, PlayRestartsTheClipAndStopEndsEverything) {
    TestWorld world(0.1f);
    AudioSource* s = MakeSource("Music");
    s->clip = Clip("Theme", 2.0f);
    s->loop = true;
    s->Play();
    s->PlayOneShot(Clip("Click", 1.0f));
    world.Step(3);
    EXPECT_NEAR(s->time(), 0.3f, 1e-5);
    // Restarts only the source's own clip, from 0; one step later it is at 0.1 s and not 0.4 s.
    s->Play();
    world.Step();
    EXPECT_NEAR(s->time(), 0.1f, 1e-5);
    EXPECT_EQ(Backend().voices().size(), 2u) << "the one-shot goes on";
    // Stop, in contrast to Play, also ends the one-shot, which still had time left.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_TRUE(Backend().voices().empty());
}

TEST(AudioSource, PauseHoldsPlaybackAndTheListenerPauseHoldsAllButThoseThatIgnoreIt) {
    TestWorld world(0.1f);
    MakeListener();
    AudioSource* music = MakeSource("Music");
    music->clip = Clip("Theme", 2.0f);
    AudioSource* ui = MakeSource("Clicks");
    ui->clip = Clip("Click", 2.0f);
    ui->ignoreListenerPause = true;
    music->Play();
    ui->Play();
    world.Step(2);

    AudioListener::SetPause(true);
    // Three steps under the listener's pause: the music stays at 0.2 s while the source that
    // ignores the pause goes on to 0.5 s.
    world.Step(3);
    EXPECT_TRUE(AudioListener::IsPaused());
    EXPECT_NEAR(music->time(), 0.2f, 1e-5);
    EXPECT_TRUE(music->isPlaying()) << "paused by the listener, not stopped";
    EXPECT_NEAR(ui->time(), 0.5f, 1e-5);
    // The held sound keeps its voice in the backend, marked as paused, so it can resume from the
    // same place. The flag also stays false if no such voice is found.
    bool heldVoice = false;
    for (const auto& [id, voice] : Backend().voices())
        if (voice.clip == "Theme") heldVoice = voice.params.paused;
    EXPECT_TRUE(heldVoice);
    AudioListener::SetPause(false);
    world.Step();
    EXPECT_NEAR(music->time(), 0.3f, 1e-5);

    music->Pause();
    // A source's own Pause makes isPlaying false, whereas the listener's pause above left it true.
    EXPECT_FALSE(music->isPlaying());
    world.Step(2);
    EXPECT_NEAR(music->time(), 0.3f, 1e-5);
    music->UnPause();
    world.Step();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 0.4f, 1e-5);
}

TEST(AudioListener, PauseAndVolumeBelongToTheEngineTheyWereSetIn) {
    {
        // The inner block ends the first world before the second begins. Both settings are reached
        // through static functions, so this checks that they don't carry over from one engine to
        // the next.
        TestWorld world;
        AudioListener::SetPause(true);
        AudioListener::SetVolume(0.25f);
        EXPECT_EQ(AudioListener::volume(), 0.25f);
    }
    TestWorld world;
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST(AudioSource, PlayClipAtPointLivesAsLongAsItsClipEvenWithTimeStopped) {
    std::stringstream trace;
    TraceInto tracing(trace);
    TestWorld world(0.1f);
    engine::Time::SetTimeScale(0.0f);
    AudioSource* played = AudioSource::PlayClipAtPoint(Clip("Whistle", 0.25f), {3, 0, 4}, 0.7f);
    // A Ref turns false once its object is destroyed, which lets the test watch the object go
    // without touching a dead pointer.
    engine::Ref<GameObject> object = GameObject::Find("One shot audio");
    ASSERT_TRUE(object);
    EXPECT_EQ(played->gameObject(), object.get());
    EXPECT_EQ(object->transform()->position(), Vector3(3, 0, 4));
    EXPECT_EQ(played->spatialBlend, 1.0f);
    // After 0.2 s the clip of 0.25 s is still running, so the object must still be there.
    world.Step(2);
    EXPECT_TRUE(object);
    world.Step();  // 0.3 s: the clip is over and its object goes at the end of the frame
    EXPECT_FALSE(object);
    auto sounds = SoundEvents(trace);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["obj"], "One shot audio");
    EXPECT_EQ(sounds[0]["clip"], "Whistle");
    // There is no listener in this world, so the computed volume would be 0; the event records the
    // volume asked for.
    EXPECT_EQ(sounds[0]["volume"], 0.7);
}

TEST(AudioSource, ComputedVolumeBlendsTheRollOffOfTheListenerDistance) {
    struct Case {
        const char* what;
        engine::AudioRolloffMode mode;
        float spatialBlend;
        float distance;
        float expected;
    };
    using engine::AudioRolloffMode;
    // Volume 0.8, minimum distance 4, maximum 20.
    const Case cases[] = {
        {"2D ignores distance", AudioRolloffMode::Linear, 0.0f, 100.0f, 0.8f},
        {"inside the minimum", AudioRolloffMode::Linear, 1.0f, 2.0f, 0.8f},
        {"halfway", AudioRolloffMode::Linear, 1.0f, 12.0f, 0.4f},
        {"at the maximum", AudioRolloffMode::Linear, 1.0f, 20.0f, 0.0f},
        {"beyond the maximum", AudioRolloffMode::Linear, 1.0f, 30.0f, 0.0f},
        {"mostly 3D halfway", AudioRolloffMode::Linear, 0.65f, 12.0f, 0.8f * (0.35f + 0.65f * 0.5f)},
        {"logarithmic at twice the minimum", AudioRolloffMode::Logarithmic, 1.0f, 8.0f, 0.4f},
        {"logarithmic held beyond the maximum", AudioRolloffMode::Logarithmic, 1.0f, 40.0f, 0.16f},
    };
    // Linear falls from 1 at distance 4 to 0 at 20: at 12 it is (20 - 12) / 16 = 0.5, and 0.8 x
    // 0.5 = 0.4. Logarithmic is 4 / distance, so 0.5 at 8; past 20 it is held at 4 / 20 = 0.2,
    // which gives 0.16. A blend of 0.65 mixes 35% of the flat volume with 65% of the rolled-off
    // one.
    for (const Case& c : cases) {
        TestWorld world;
        MakeListener({1, 2, 3});
        // (0.6, 0, 0.8) has length 1, so the source is exactly the given distance from the
        // listener. The listener itself is off the origin, which would expose a distance measured
        // from zero.
        AudioSource* s = MakeSource("Whistle", Vector3(1, 2, 3) + Vector3(0.6f, 0, 0.8f) * c.distance);
        s->volume = 0.8f;
        s->rolloffMode = c.mode;
        s->minDistance = 4.0f;
        s->maxDistance = 20.0f;
        s->spatialBlend = c.spatialBlend;
        EXPECT_NEAR(s->ComputedVolume(), c.expected, 1e-5) << c.what;
        // The listener's volume scales the result as a whole, after the roll-off.
        AudioListener::SetVolume(0.5f);
        EXPECT_NEAR(s->ComputedVolume(), c.expected * 0.5f, 1e-5) << c.what;
        s->mute = true;
        EXPECT_EQ(s->ComputedVolume(), 0.0f) << c.what;
    }
    // With no listener in the scene there is nothing to hear the source, so its volume is 0.
    TestWorld world;
    AudioSource* alone = MakeSource("No Ear");
    EXPECT_EQ(alone->ComputedVolume(), 0.0f);
}

TEST(AudioSource, DisabledSourcesRefuseToPlayAndPlayOnAwakePlaysWhenEnabled) {
    TestWorld world(0.1f);
    AudioSource* s = MakeSource("Music");
    s->clip = Clip("Theme", 1.0f);
    s->enabled = false;
    // Both calls are refused with a warning each, and neither is remembered for when the source is
    // enabled.
    s->Play();
    s->PlayOneShot(Clip("Click", 0.1f));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(world.Log().Warnings(), (std::vector<std::string>{"Can't play a disabled audio source.",
                                                                "Can't play a disabled audio source."}));
    s->playOnAwake = true;
    s->enabled = true;
    // Enabling starts playback at once, before any step.
    EXPECT_TRUE(s->isPlaying());
    world.Step(2);
    // Deactivating the object ends its voices. Activating it again counts as a new start, so the
    // clip plays from 0 and doesn't resume at 0.2 s.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Backend().voices().empty());
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST(AudioSource, ACopyHasTheSettingsButPlaysNothing) {
    TestWorld world(0.1f);
    AudioSource* s = MakeSource("Whistle");
    s->clip = Clip("Whistle", 1.0f);
    s->volume = 0.3f;
    s->Play();
    // Playback state is not copied, and the copied playOnAwake is false, so only the original's
    // voice is left in the backend.
    AudioSource* copy = engine::Instantiate(s);
    EXPECT_EQ(copy->volume, 0.3f);
    EXPECT_EQ(copy->clip, s->clip);
    EXPECT_FALSE(copy->isPlaying());
    world.Step();
    EXPECT_EQ(Backend().voices().size(), 1u);
}

TEST(AudioClip, ProceduralClipsHaveTheirLengthAndStayWithinTheirAmplitude) {
    auto tone = AudioClip::Tone("Beep", 0.5f, 441.0f, 0.5f, 44100);
    EXPECT_EQ(tone->name(), "Beep");
    EXPECT_EQ(tone->channels(), 1);
    EXPECT_EQ(tone->frequency(), 44100);
    // 0.5 s x 44100 frames a second.
    EXPECT_EQ(tone->frameCount(), 22050);
    EXPECT_FLOAT_EQ(tone->length(), 0.5f);
    const auto& samples = tone->samples();
    EXPECT_EQ(samples.front(), 0.0f);
    EXPECT_NEAR(std::fabs(samples.back()), 0.0f, 1e-3);  // faded out
    // 441 Hz at 44100: a quarter period is 25 frames; past the fade the peak is the amplitude.
    EXPECT_NEAR(samples[1000 + 25], 0.5f, 1e-4);
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 1e-4);

    // The last argument seeds the noise: equal seeds must give identical samples and a different
    // seed other ones. 0.1 s at 8000 frames a second makes 800 frames.
    auto a = AudioClip::Noise("Hiss", 0.1f, 0.3f, 8000, 7);
    auto b = AudioClip::Noise("Hiss", 0.1f, 0.3f, 8000, 7);
    auto c = AudioClip::Noise("Hiss", 0.1f, 0.3f, 8000, 8);
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(a->samples(), c->samples());
    EXPECT_EQ(a->frameCount(), 800);
    for (float s : a->samples())
        EXPECT_LE(std::fabs(s), 0.3f);
    EXPECT_TRUE(a->LoadAudioData());
}
