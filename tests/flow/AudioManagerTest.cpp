/*
 * Drives the audio service in a simulated world and judges it by the sound events it leaves in the
 * trace and by the state of its sources. AddService builds the service with short generated tones,
 * whose names are what the trace reports as the clip. Where a test counts sounds, the recorder is
 * created before the service, so that the first sound is caught too. Timing tests move the clock
 * by stepping the world, so results don't depend on how fast the machine runs.
 */
#include "game/flow/AudioManager.h"

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Button.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::AudioClip;
using engine::GameObject;

namespace {

std::shared_ptr<AudioClip> Clip(const char* name, float seconds = 0.5f) {
    return AudioClip::Tone(name, seconds, 440);
}

// The object is inactive while the component is added and its clips are set, so the service wakes
// at the final SetActive with its clips in place. With allClips false the clip fields keep their
// defaults.
AudioManager* AddService(bool allClips = true) {
    auto* go = GameObject::Create("Audio Manager");
    go->SetActive(false);
    auto* am = go->AddComponent<AudioManager>();
    if (allClips) {
        am->mainMenuMusic = Clip("mainMenuMusic", 4);
        am->gameplayMusic = Clip("gameplayMusic", 4);
        am->buttonClick = Clip("buttonClick", 0.1f);
        am->footStep = Clip("footStep");
        am->gunShot = Clip("gunShot");
        am->paint = Clip("paint");
        am->panelOpen = Clip("panelOpen");
        am->huntersComing = Clip("huntersComing");
        // The whistle test waits for exactly this length, so a change here must be made there as
        // well.
        am->whistle = Clip("whistle", 0.75f);
    }
    go->SetActive(true);
    return am;
}

}  // namespace

TEST(AudioManager, MusicFollowsTheSceneAndAReloadKeepsItRunning) {
    TestWorld world;
    TraceRecorder trace;
    world.LoadScene("GamePlay", [](engine::Scene&) { AddService(); });
    world.LoadScene("GamePlay", [](engine::Scene&) { AddService(); });  // restart: a second copy goes
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<AudioManager>(true).size(), 1u);
    // These two scenes bring no service of their own, so their music can come only from the one
    // that outlived the earlier loads.
    world.LoadScene("MainMenu", [](engine::Scene&) {});
    world.LoadScene("GamePlay", [](engine::Scene&) {});
    std::vector<std::string> music;
    for (const auto& e : trace.Events("sound")) {
        if (e["obj"] == "Music") music.push_back(e["clip"]);
    }
    // Four loads give three starts: the second GamePlay adds no entry, because the same music went
    // on playing.
    EXPECT_EQ(music, (std::vector<std::string>{"gameplayMusic", "mainMenuMusic", "gameplayMusic"}));
    EXPECT_TRUE(AudioManager::Instance()->MusicSource()->isPlaying());
}

TEST(AudioManager, EveryButtonOfTheSceneClicksOnceFromTheNextFrame) {
    TestWorld world;
    TraceRecorder trace;
    engine::Ref<engine::Button> active, inactive;
    world.LoadScene("Menu", [&](engine::Scene&) {
        AddService();
        active = GameObject::Create("Play")->AddComponent<engine::Button>();
        auto* hidden = GameObject::Create("Hidden Panel");
        // The button hangs below a panel that is switched off next, so it is inactive through its
        // parent and must be wired all the same.
        inactive = GameObject::Create("Close", hidden->transform())->AddComponent<engine::Button>();
        hidden->SetActive(false);
    });
    // The wiring is done by the time this frame has run.
    world.Step();
    auto clicks = [&trace] {
        int n = 0;
        for (const auto& e : trace.Events("sound"))
            n += e["clip"] == "buttonClick";
        return n;
    };
    active->onClick.Invoke();
    inactive->onClick.Invoke();
    // One click from each button; a button wired twice would raise the sum above two.
    EXPECT_EQ(clicks(), 2);
    auto* late = GameObject::Create("Late")->AddComponent<engine::Button>();
    late->onClick.Invoke();
    EXPECT_EQ(clicks(), 2) << "a button made after the wiring stays silent";
}

TEST(AudioManager, PaintStrokesSoundAtMostOncePerThirtyFiveHundredthsOfRealTime) {
    TestWorld world(0.01f);
    TraceRecorder trace;
    AudioManager* am = AddService();
    std::vector<double> heard;
    for (int frame = 0; frame <= 40; ++frame) {
        // With steps of 0.01 s the strokes come at 0, 0.10, 0.30 and 0.36 s. The second and third
        // fall within 0.35 s of the first and are dropped. The last is heard, which also shows
        // that a dropped stroke doesn't restart the interval: counted from 0.30 it would be only
        // 0.06 s late.
        if (frame == 0 || frame == 10 || frame == 30 || frame == 36) am->PlayPaintStroke();
        world.Step();
    }
    for (const auto& e : trace.Events("sound")) {
        if (e["clip"] == "paint") heard.push_back(e["rt"].get<double>());
    }
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[1] - heard[0], 0.36, 1e-6);
}

TEST(AudioManager, FootstepsPitchFollowsSpeedAndStoppingStillSetsIt) {
    TestWorld world;
    AudioManager* am = AddService();
    am->SetFootsteps(true, 0.5f);
    EXPECT_TRUE(am->FootStepSource()->isPlaying());
    EXPECT_FLOAT_EQ(am->FootStepSource()->pitch, 1.05f);
    am->SetFootsteps(false, 1.0f);
    EXPECT_FALSE(am->FootStepSource()->isPlaying());
    // Both expected pitches fit 0.9 + 0.3 * speed: 1.05 at 0.5 and 1.2 at 1.
    EXPECT_FLOAT_EQ(am->FootStepSource()->pitch, 1.2f);
}

TEST(AudioManager, WhistlesAreLouderTheNearerTheHunter) {
    struct Case {
        float maxDistance, hunterDistance, effects;
        float volume, sourceMax;
        bool made;
    };
    // The volumes fit effects * (1 - 0.6 * ratio), where ratio is the hunter's distance over the
    // maximum, held between 0 and 1: 10 of 20 gives 0.7, 25 of 20 gives 0.4, and -4 gives 1. A
    // maximum below 1 counts as 1 here, so 0.5 of 0.5 gives 0.7, while the source's own range goes
    // no lower than 3. With effects at 0 no object is made.
    for (auto c :
         {Case{20, 0, 0.8f, 0.8f, 20, true}, Case{20, 25, 1, 0.4f, 20, true}, Case{20, 10, 1, 0.7f, 20, true},
          Case{0.5f, 0.5f, 1, 0.7f, 3, true}, Case{20, -4, 1, 1, 20, true}, Case{20, 5, 0, 0, 0, false}}) {
        TestWorld world;
        AudioManager* am = AddService();
        am->effectsVolume = c.effects;
        am->PlayWhistleAt(engine::Vector3(1, 2, 3), c.maxDistance, c.hunterDistance);
        GameObject* w = GameObject::Find("Hider Whistle");
        ASSERT_EQ(w != nullptr, c.made) << c.maxDistance << " " << c.hunterDistance;
        if (!w) continue;
        auto* s = w->GetComponent<engine::AudioSource>();
        EXPECT_NEAR(s->volume, c.volume, 1e-5);
        EXPECT_EQ(s->maxDistance, c.sourceMax);
        EXPECT_EQ(s->minDistance, 4.0f);
        EXPECT_EQ(s->spatialBlend, 0.65f);
        EXPECT_EQ(s->priority, 32);
        EXPECT_TRUE(s->isPlaying());
        // The reference turns false once the object is destroyed, which a raw pointer could not
        // show.
        engine::Ref<GameObject> ref = w;
        world.Advance(0.75f + 0.25f + 0.05f);
        EXPECT_FALSE(ref) << "gone after the clip and a quarter second";
    }
}

TEST(AudioManager, MissingClipsAreSilentAndCallersFindNoServiceWhenAbsent) {
    TestWorld world;
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    AudioManager* am = AddService(false);
    am->PlayPanelOpen();
    am->SetFootsteps(true, 1);
    am->SetPainting(true);
    am->PlayPaintStroke();
    am->PlayWhistleAt(engine::Vector3::zero(), 10, 1);
    // The sources exist even without clips, so callers may use them; they just don't play.
    EXPECT_FALSE(am->FootStepSource()->isPlaying());
    EXPECT_FALSE(am->PaintSource()->isPlaying());
    EXPECT_EQ(GameObject::Find("Hider Whistle"), nullptr);
}
