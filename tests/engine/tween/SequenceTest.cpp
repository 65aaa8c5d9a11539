/*
 * Drives sequences frame by frame in a test world and compares tweened values, durations and
 * journal entries with times worked out by hand. A sequence is built first, by appending, joining
 * and inserting, and then played by stepping the world; once it has started it takes no more
 * items. With 10 ms frames, frame n shows the timeline at n / 100 s less any delay. Callbacks
 * write to a journal, often with the frame number, so one comparison checks their order, their
 * timing and that none ran twice.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Sequence.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Sequence;
using engine::SequenceHandle;
using engine::Transform;
using engine::Tween;
using engine::TweenHandle;
using engine::Vector3;
using Journal = std::vector<std::string>;

namespace {

// A 10 ms frame puts nearly all the durations below on whole frames, which is what lets the tests
// name exact frames.
constexpr float kStep = 0.01f;

// The getter and setter capture this, so a Value must stay alive and unmoved while its tween can
// run. With the default empty target the tween is tied to no object.
struct Value {
    float v = 0.0f;
    TweenHandle To(float end, float duration, engine::Ref<engine::Object> target = {}) {
        return Tween::To([this] { return v; }, [this](float x) { v = x; }, end, duration, target);
    }
};

// Adds the current frame number, so a journal entry also proves when its callback ran. The first
// Step of a new world is frame 1.
std::string At(const char* what) {
    return std::string(what) + " @" + std::to_string(engine::Time::frameCount());
}

// Gives the signed angle from 0, so a z of 357 reads as -3 and can be compared with the authored
// tilt.
float AngleZ(const Transform* t) {
    return engine::Mathf::DeltaAngle(0.0f, t->localEulerAngles().z);
}

// A screen's entrance: a title and two buttons grow, straighten and fade in, the second button
// a little after the first, all on unscaled time after a 2 s delay.
struct Entrance {
    struct Element {
        Transform* transform = nullptr;
        float alpha = 0.0f;
        // Sets the pose that the tweens start from. The tweens are given end values only and read
        // their start from the element, so this has to come before the sequence plays.
        void Pose(float scale, float angle) {
            transform->SetLocalScale(Vector3(scale, scale, scale));
            transform->SetLocalRotation(engine::Quaternion::Euler(0, 0, angle));
            alpha = 0.0f;
        }
        // Alpha is a plain float, so the transform is passed as the target to tie the fade to the
        // element's object. No ease is set, which leaves the default OutQuad that the alpha checks
        // are computed with.
        TweenHandle Fade(float duration) {
            return Tween::To([this] { return alpha; }, [this](float a) { alpha = a; }, 1.0f, duration,
                             transform);
        }
    };

    Element title, hider, hunter;
    SequenceHandle sequence;
    std::vector<float> durations;  // after each step of the build

    // Builds a 1.28 s timeline: the title from 0, the hider from 0.60 and the hunter's three
    // tweens from 0.74, 0.88 and 0.98. Each Insert time is taken from the duration as it stands at
    // that moment, so reordering these calls moves the later tweens.
    void Build() {
        title.transform = GameObject::Create("Panel Name")->transform();
        hider.transform = GameObject::Create("1")->transform();
        hunter.transform = GameObject::Create("2")->transform();
        title.Pose(0.78f, 0.0f);
        hider.Pose(0.86f, -3.0f);
        hunter.Pose(0.86f, 3.0f);
        sequence = Sequence::Create();
        // The delay stays outside Duration() and counts in FullDuration(), so the insert times
        // below are measured from the end of the delay.
        sequence->SetUpdate(true).SetDelay(2.0f);
        Append(title, 0.52f);
        // Moves the end from 0.52 to 0.60, which is where the hider's step then begins.
        sequence->AppendInterval(0.08f);
        durations.push_back(sequence->Duration());
        Append(hider, 0.42f);
        // The argument is read before the tween goes in: 1.02 - 0.28 = 0.74, and 0.74 + 0.42 makes
        // the new end 1.16.
        sequence->Insert(sequence->Duration() - 0.28f,
                         Tween::LocalScale(hunter.transform, 1.0f, 0.42f)->SetEase(Ease::OutBack));
        durations.push_back(sequence->Duration());
        // Starts at 1.16 - 0.28 = 0.88 and ends at 0.88 + 0.38 = 1.26.
        sequence->Insert(sequence->Duration() - 0.28f,
                         Tween::LocalRotationZ(hunter.transform, 0.0f, 0.38f)->SetEase(Ease::OutCubic));
        durations.push_back(sequence->Duration());
        // Starts at 1.26 - 0.28 = 0.98 and ends at 1.28, the end of the whole timeline.
        sequence->Insert(sequence->Duration() - 0.28f, hunter.Fade(0.30f));
        durations.push_back(sequence->Duration());
    }

    // The scale tween sets the length of the step. The two joined tweens start with it and are
    // shorter, so they leave the duration alone: for 0.42 s the turn takes 0.357 s and the fade
    // 0.3024 s.
    void Append(Element& e, float duration) {
        sequence->Append(Tween::LocalScale(e.transform, 1.0f, duration)->SetEase(Ease::OutBack));
        sequence->Join(Tween::LocalRotationZ(e.transform, 0.0f, 0.85f * duration)->SetEase(Ease::OutCubic));
        sequence->Join(e.Fade(0.72f * duration));
        durations.push_back(sequence->Duration());
    }
};

}  // namespace

TEST(Sequence, InsertedTweensLengthenTheTimelineAsTheyGoIn) {
    TestWorld world(kStep);
    Entrance e;
    e.Build();
    // In order: the title, the interval, the hider, then the hunter's scale, turn and fade.
    const std::vector<float> expected = {0.52f, 0.60f, 1.02f, 1.16f, 1.26f, 1.28f};
    ASSERT_EQ(e.durations.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(e.durations[i], expected[i], 1e-6f) << "after step " << i;
    // The 2 s delay plus the 1.28 s timeline.
    EXPECT_NEAR(e.sequence->FullDuration(), 3.28f, 1e-6f);
    // Three tweens for each of the three elements; the interval is not counted as an item.
    EXPECT_EQ(e.sequence->ItemCount(), 9);
}

// With the time scale at 0 the entrance still plays on unscaled time, to the frame.
TEST(Sequence, AnEntranceRunsToExactTimesOnUnscaledTimeWhileTheGameIsPaused) {
    // Declared before the world and so destroyed after it, which keeps the journal valid for as
    // long as callbacks that refer to it may exist.
    Journal j;
    TestWorld world(kStep);
    engine::Time::SetTimeScale(0.0f);
    Entrance e;
    e.Build();
    e.sequence->OnComplete([&j] { j.push_back(At("complete")); });
    const float outBackHalf = 1.0876975f;  // OutBack(0.5)
    struct Check {
        int frame;  // frames of 10 ms since the sequence was made; the timeline starts at 200
        const char* what;
        std::function<float()> read;
        float expected;
    };
    // The rows must stay in frame order, because the loop steps by the difference from the
    // previous row; rows on the same frame step by 0. A frame converts to timeline time as (frame
    // - 200) / 100: frame 295 is 0.95 s, which is 0.21 s into the hunter's scale from 0.74, half
    // of its 0.42 s.
    const std::vector<Check> checks = {
        {199, "title scale before the delay ends", [&] { return e.title.transform->localScale().x; }, 0.78f},
        {199, "title alpha before the delay ends", [&] { return e.title.alpha; }, 0.0f},
        {226, "title scale at half its 0.52 s", [&] { return e.title.transform->localScale().x; },
         0.78f + 0.22f * outBackHalf},
        {226, "title alpha at 0.26 of 0.3744 s", [&] { return e.title.alpha; },
         1.0f - 0.3055556f * 0.3055556f},
        {260, "hider scale as its step starts at 0.60", [&] { return e.hider.transform->localScale().x; },
         0.86f},
        {273, "hunter scale just before 0.74", [&] { return e.hunter.transform->localScale().x; }, 0.86f},
        {273, "hider angle at 0.13 of 0.357 s", [&] { return AngleZ(e.hider.transform); },
         -3.0f + 3.0f * (1.0f - 0.6358543f * 0.6358543f * 0.6358543f)},
        {281, "hider scale at half its 0.42 s", [&] { return e.hider.transform->localScale().x; },
         0.86f + 0.14f * outBackHalf},
        {287, "hunter angle just before 0.88", [&] { return AngleZ(e.hunter.transform); }, 3.0f},
        {295, "hunter scale at half its 0.42 s from 0.74", [&] { return e.hunter.transform->localScale().x; },
         0.86f + 0.14f * outBackHalf},
        {297, "hunter alpha just before 0.98", [&] { return e.hunter.alpha; }, 0.0f},
        {307, "hunter angle at half its 0.38 s from 0.88", [&] { return AngleZ(e.hunter.transform); },
         3.0f - 3.0f * 0.875f},
        {313, "hunter alpha at half its 0.30 s from 0.98", [&] { return e.hunter.alpha; }, 0.75f},
        {327, "hunter alpha one frame before the end", [&] { return e.hunter.alpha; },
         1.0f - 0.0333333f * 0.0333333f},
        {328, "title at rest", [&] { return e.title.transform->localScale().x; }, 1.0f},
        {328, "hider upright", [&] { return AngleZ(e.hider.transform); }, 0.0f},
        {328, "hunter upright", [&] { return AngleZ(e.hunter.transform); }, 0.0f},
        {328, "hunter faded in", [&] { return e.hunter.alpha; }, 1.0f},
    };
    int frame = 0;
    for (const auto& c : checks) {
        world.Step(c.frame - frame);
        frame = c.frame;
        EXPECT_NEAR(c.read(), c.expected, 2e-4f) << c.what << " (frame " << c.frame << ")";
        // One frame before the end the sequence must still be active and silent; without this an
        // early completion would show only in the journal's frame number.
        if (frame == 327) {
            EXPECT_TRUE(e.sequence->IsActive());
            EXPECT_TRUE(j.empty());
        }
    }
    EXPECT_FALSE(e.sequence->IsActive());
    EXPECT_EQ(j, Journal{"complete @328"});
    // Scaled time never moved, so all the motion above came from unscaled time.
    EXPECT_EQ(engine::Time::time(), 0.0f);
}

TEST(Sequence, ItsTweensRunOnlyWhenTheTimelineReachesThem) {
    TestWorld world(kStep);
    Value x;
    // The setters return a reference to the tween, so shared_from_this() turns the end of the
    // chain back into a handle to keep.
    auto child = x.To(1.0f, 0.1f)->SetEase(Ease::Linear).shared_from_this();
    auto s = Sequence::Create();
    s->Insert(0.5f, child);
    // The timeline has just reached 0.5, so the child is at its own time 0 and has not moved.
    world.Step(50);
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_TRUE(child->IsActive());
    EXPECT_TRUE(child->IsInSequence());
    EXPECT_EQ(Tween::RunningCount(), 1);  // the sequence only
    // Five more frames are 0.05 s into the child's 0.1 s, half way with a linear ease.
    world.Step(5);
    EXPECT_NEAR(x.v, 0.5f, 1e-5f);
    world.Step(5);
    EXPECT_EQ(x.v, 1.0f);
    // The child ends at 0.6, which is also the end of the timeline.
    EXPECT_FALSE(child->IsActive());  // ended with its sequence
}

// Timeline: x runs from 0 to 0.10, "a" sits at 0.10 and the interval runs to 0.15. Join goes back
// to the start of the interval, so y begins at 0.10, waits 0.02 and ends at 0.22; "b" is appended
// after that new end.
TEST(Sequence, AppendJoinIntervalsAndCallbacksLandOnTheirTimes) {
    Journal j;
    TestWorld world(kStep);
    Value x, y;
    auto s = Sequence::Create();
    s->InsertCallback(0.0f, [&j] { j.push_back(At("start")); });
    s->Append(x.To(1.0f, 0.1f)->OnComplete([&j] { j.push_back(At("x")); }));
    s->AppendCallback([&j] { j.push_back(At("a")); });
    s->AppendInterval(0.05f);
    s->Join(y.To(1.0f, 0.1f)->SetDelay(0.02f).OnComplete([&j] { j.push_back(At("y")); }));  // at 0.10
    s->AppendCallback([&j] { j.push_back(At("b")); });
    s->OnComplete([&j] { j.push_back(At("done")); });
    EXPECT_NEAR(s->Duration(), 0.22f, 1e-6f);
    // Runs well past frame 22 to show that nothing fires again. Entries that share a frame must
    // appear in timeline order, with the sequence's own completion last.
    world.Step(40);
    EXPECT_EQ(j, (Journal{"start @1", "x @10", "a @10", "y @22", "b @22", "done @22"}));
}

TEST(Sequence, LoopsReplayTheTimelineFromItsStartOrPlayItBack) {
    // Two tweens on one value: 0 -> 1 over 0.1 s, then 1 -> 3 over 0.1 s; each cycle is 20 frames.
    struct Case {
        const char* name;
        LoopType type;
        // Pairs of frame and expected value, in rising frame order, since the loop steps by
        // differences.
        std::vector<std::pair<int, float>> frames;
    };
    // Frame 20 tells the two modes apart. Restart already shows the start of the second cycle, 0,
    // while Yoyo shows the turning point, 3. The last frame does not wrap: Restart rests at 3 and
    // an even Yoyo comes back to 0.
    const std::vector<Case> cases = {
        {"restart",
         LoopType::Restart,
         {{5, 0.5f}, {15, 2.0f}, {20, 0.0f}, {25, 0.5f}, {35, 2.0f}, {40, 3.0f}}},
        {"yoyo", LoopType::Yoyo, {{5, 0.5f}, {15, 2.0f}, {20, 3.0f}, {25, 2.0f}, {35, 0.5f}, {40, 0.0f}}},
    };
    for (const auto& c : cases) {
        Journal j;
        TestWorld world(kStep);
        Value x;
        auto s = Sequence::Create();
        s->Append(x.To(1.0f, 0.1f)->SetEase(Ease::Linear).OnComplete([&j] { j.push_back(At("first")); }));
        // Starts from whatever value the first tween leaves, 1, so frame 15 is half way from 1 to
        // 3.
        s->Append(x.To(3.0f, 0.1f)->SetEase(Ease::Linear));
        s->SetLoops(2, c.type).OnComplete([&j] { j.push_back(At("done")); });
        int at = 0;
        for (auto [frame, value] : c.frames) {
            world.Step(frame - at);
            at = frame;
            EXPECT_NEAR(x.v, value, 1e-4f) << c.name << " at frame " << frame;
        }
        // A replayed cycle completes its tweens again, at frame 30; a cycle played backwards does
        // not call their OnComplete.
        const Journal expected = c.type == LoopType::Restart ? Journal{"first @10", "first @30", "done @40"}
                                                             : Journal{"first @10", "done @40"};
        EXPECT_EQ(j, expected) << c.name;
    }
}

// One 0.25 s step covers all three cycles of 0.08 s, 0.24 s in total. Each tween and callback of
// each cycle still has to fire, in order, before the sequence completes.
TEST(Sequence, AStepLongerThanTheTimelineStillPlaysEveryTweenInOrder) {
    Journal j;
    TestWorld world(0.25f);
    Value x;
    auto s = Sequence::Create();
    s->Append(x.To(1.0f, 0.04f)->OnComplete([&j] { j.push_back("first"); }));
    s->Append(x.To(3.0f, 0.04f)->OnComplete([&j] { j.push_back("second"); }));
    s->AppendCallback([&j] { j.push_back("callback"); });
    s->SetLoops(3).OnComplete([&j] { j.push_back("done"); });
    world.Step();
    EXPECT_EQ(x.v, 3.0f);
    EXPECT_EQ(j, (Journal{"first", "second", "callback", "first", "second", "callback", "first", "second",
                          "callback", "done"}));
}

// The kill comes at 0.10 s, half way through the first tween and before the second has begun. A
// plain kill leaves both values there and calls nothing; with complete, the rest is played out in
// timeline order, ending with the sequence's own callback.
TEST(Sequence, KillStopsEverythingInItAndKillWithCompleteFinishesIt) {
    for (bool complete : {false, true}) {
        Journal j;
        TestWorld world(kStep);
        Value x, y;
        auto s = Sequence::Create();
        auto first = x.To(1.0f, 0.2f)->OnComplete([&j] { j.push_back("first"); }).shared_from_this();
        auto second = y.To(1.0f, 0.2f)->OnComplete([&j] { j.push_back("second"); }).shared_from_this();
        s->Append(first).Append(second).AppendCallback([&j] { j.push_back("callback"); });
        s->OnComplete([&j] { j.push_back("done"); });
        world.Step(10);
        s->Kill(complete);
        EXPECT_FALSE(s->IsActive());
        EXPECT_FALSE(first->IsActive());
        EXPECT_FALSE(second->IsActive());
        // Steps past the 0.4 s timeline, so anything still running would change the values or the
        // journal.
        world.Step(50);
        if (complete) {
            EXPECT_EQ(x.v, 1.0f);
            EXPECT_EQ(y.v, 1.0f);
            EXPECT_EQ(j, (Journal{"first", "second", "callback", "done"}));
        } else {
            EXPECT_NEAR(x.v, 0.75f, 1e-5f);  // OutQuad(0.5)
            EXPECT_EQ(y.v, 0.0f);
            EXPECT_TRUE(j.empty());
        }
    }
}

TEST(Sequence, ALostTargetInsideStopsThatTweenOnlyAndKillByTargetReachesInside) {
    Journal j;
    TestWorld world(kStep);
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* c = GameObject::Create("C");
    auto s = Sequence::Create();
    auto onA = Tween::LocalScale(a->transform(), 2.0f, 0.2f)
                   ->OnComplete([&j] { j.push_back("a"); })
                   .shared_from_this();
    auto onB = Tween::LocalScale(b->transform(), 2.0f, 0.2f)
                   ->OnComplete([&j] { j.push_back("b"); })
                   .shared_from_this();
    auto onC = Tween::LocalScale(c->transform(), 2.0f, 0.2f)->SetEase(Ease::Linear).shared_from_this();
    // All three tweens start at 0, so each is under way when its target is destroyed or killed
    // below.
    s->Append(onA).Join(onB).Join(onC).OnComplete([&j] { j.push_back("done"); });
    world.Step(5);
    engine::Destroy(a);
    // Only onB has this target. It is counted although it runs inside a sequence and is not in the
    // running list itself.
    EXPECT_EQ(Tween::Kill(b->transform()), 1);
    // The tween on the destroyed object ends at the sequence's next update, hence one step before
    // the checks.
    world.Step();
    EXPECT_FALSE(onA->IsActive());
    EXPECT_FALSE(onB->IsActive());
    EXPECT_TRUE(s->IsActive());
    float bScale = b->transform()->localScale().x;
    // 5 + 1 + 14 = 20 frames, the full 0.2 s. The sequence completes although two of its tweens
    // were stopped on the way.
    world.Step(14);
    EXPECT_EQ(b->transform()->localScale().x, bScale);
    EXPECT_EQ(c->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(j, Journal{"done"});
}

// The target belongs to the sequence, not to the tween on x. Losing it ends the sequence without
// its completion, even after stepping far past the 1 s it would have taken.
TEST(Sequence, ASequenceWithATargetGoesWithIt) {
    Journal j;
    TestWorld world(kStep);
    auto* owner = GameObject::Create("Owner");
    Value x;
    auto s = Sequence::Create();
    s->Append(x.To(1.0f, 1.0f)).SetTarget(owner).OnComplete([&j] { j.push_back("done"); });
    world.Step(10);
    engine::Destroy(owner);
    world.Step(200);
    EXPECT_FALSE(s->IsActive());
    EXPECT_TRUE(j.empty());
}

TEST(Sequence, SequencesNestAndDelaysInsideCount) {
    TestWorld world(kStep);
    Value x, y;
    auto inner = Sequence::Create();
    inner->SetDelay(0.1f).Append(x.To(1.0f, 0.1f)->SetEase(Ease::Linear));
    auto outer = Sequence::Create();
    // 0.1 of interval, then the inner sequence with 0.1 of delay and 0.1 of tween, then 0.1 for y:
    // 0.4 s. So x moves from 0.2 to 0.3 and y from 0.3 to 0.4, and frames 25 and 35 are their
    // middles.
    outer->AppendInterval(0.1f).Append(inner).Append(y.To(1.0f, 0.1f)->SetEase(Ease::Linear));
    EXPECT_NEAR(outer->Duration(), 0.4f, 1e-6f);
    world.Step(25);
    EXPECT_NEAR(x.v, 0.5f, 1e-5f);
    EXPECT_EQ(y.v, 0.0f);
    world.Step(10);
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_NEAR(y.v, 0.5f, 1e-5f);
    world.Step(5);
    EXPECT_FALSE(outer->IsActive());
    EXPECT_FALSE(inner->IsActive());
}

// The ease bends the timeline position before the child sees it: half way through, InQuad(0.5) =
// 0.25 puts the linear child at 0.25. Without SetEase a sequence runs evenly, unlike a tween, and
// the frame numbers in the other tests depend on that.
TEST(Sequence, AnEaseOnTheSequenceShapesItsWholeTimeline) {
    TestWorld world(kStep);
    Value x;
    auto s = Sequence::Create();
    s->Append(x.To(1.0f, 1.0f)->SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    world.Step(50);
    EXPECT_NEAR(x.v, 0.25f, 1e-5f);
}

TEST(Sequence, WhatCannotGoInIsRefusedWithAWarning) {
    struct Case {
        const char* name;
        std::function<void(TestWorld&, Value&)> act;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"no tween", [](TestWorld&, Value&) { Sequence::Create()->Append(nullptr); },
         "A sequence was given no tween to add."},
        {"itself",
         [](TestWorld&, Value&) {
             auto s = Sequence::Create();
             s->Append(s);
         },
         "A sequence cannot contain itself."},
        {"a sequence that holds this one",
         [](TestWorld&, Value&) {
             // A cycle through another sequence must be caught as well, not just a sequence added
             // directly to itself.
             auto inner = Sequence::Create();
             auto outer = Sequence::Create();
             outer->Append(inner);
             inner->Append(outer);
         },
         "A sequence cannot contain itself."},
        {"a tween in another sequence",
         [](TestWorld&, Value& x) {
             // The first sequence's handle is a temporary, yet the tween still counts as taken
             // once that handle is gone.
             auto t = x.To(1.0f, 1.0f);
             Sequence::Create()->Append(t);
             Sequence::Create()->Append(t);
         },
         "A tween can be in one sequence only."},
        {"a tween already playing",
         [](TestWorld& w, Value& x) {
             auto t = x.To(1.0f, 1.0f);
             // One frame is enough for the tween to count as started; one fresh from To() can
             // still be added.
             w.Step();
             Sequence::Create()->Append(t);
         },
         "A tween that has already started cannot be added to a sequence."},
        {"a killed tween",
         [](TestWorld&, Value& x) {
             auto t = x.To(1.0f, 1.0f);
             t->Kill();
             Sequence::Create()->Append(t);
         },
         "A finished or killed tween cannot be added to a sequence."},
        {"into a playing sequence",
         [](TestWorld& w, Value& x) {
             auto s = Sequence::Create();
             s->AppendInterval(1.0f);
             w.Step();
             s->Append(x.To(1.0f, 1.0f));
         },
         "Nothing can be added to a sequence that has already started."},
        {"an endless loop",
         [](TestWorld&, Value& x) { Sequence::Create()->Append(x.To(1.0f, 1.0f)->SetLoops(-1)); },
         "A tween that loops without end plays once inside a sequence."},
    };
    for (const auto& c : cases) {
        // A new world for each case keeps the warnings apart. The whole list is compared, so a
        // second warning fails the case too.
        TestWorld world(kStep);
        Value x;
        c.act(world, x);
        EXPECT_EQ(world.Log().Warnings(), std::vector<std::string>{c.warning}) << c.name;
    }
}

// LocalScale hands back an inactive handle, not null, and has already logged its own warning.
// Append skips it without adding another, unlike a null handle or a tween that was killed.
TEST(Sequence, ATweenThatCouldNotBeMadeIsLeftOutQuietly) {
    TestWorld world(kStep);
    auto s = Sequence::Create();
    s->Append(Tween::LocalScale(nullptr, 1.0f, 0.5f));
    EXPECT_EQ(s->ItemCount(), 0);
    EXPECT_EQ(world.Log().Warnings(), std::vector<std::string>{"A scale tween was given no transform."});
}
