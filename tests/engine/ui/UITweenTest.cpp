/*
 * Runs the UI tweens for canvas groups, images and labels against a world with a fixed time step,
 * so that a number of steps stands for an exact share of a tween's duration. Values are sampled
 * halfway and compared with the easing curve worked out by hand. A routine waiting on a fade is
 * checked for both ways a tween can end, completion and kill. Missing targets must give a warning
 * and an inactive tween rather than a null handle.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UITween.h"
#include "tests/support/TestWorld.h"

using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::UITween;

namespace {

constexpr float kStep = 0.01f;

engine::Transform* MakeCanvas() {
    auto* go = GameObject::Create("Canvas");
    go->AddComponent<engine::Canvas>();
    return go->transform();
}

// Adds no behaviour of its own; it is there to run a routine. It sits on a separate object, so
// hiding the label does not deactivate the object the routine was started on.
class Host : public engine::Behaviour {
public:
    PLEXO_COMPONENT(Host, 0)
};

}  // namespace

TEST(UiTween, ACanvasGroupFadesWithTheDefaultEase) {
    TestWorld world(kStep);
    auto* group = GameObject::Create("Panel Name", MakeCanvas())->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    auto t = UITween::Alpha(group, 1.0f, 0.5f);
    // 25 steps of 0.01 are 0.25, half the duration, where OutQuad gives 1 - 0.5 * 0.5 = 0.75.
    world.Step(25);
    EXPECT_NEAR(group->alpha(), 0.75f, 1e-5f);  // OutQuad(0.5)
    world.Step(25);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(t->IsComplete());
}

TEST(UiTween, AnImageTweensItsColourItsAlphaAndItsFill) {
    TestWorld world(kStep);
    auto* canvas = MakeCanvas();
    auto* tinted = GameObject::Create("Tinted", canvas)->AddComponent<engine::Image>();
    auto* faded = GameObject::Create("Faded", canvas)->AddComponent<engine::Image>();
    auto* bar = GameObject::Create("Bar", canvas)->AddComponent<engine::Image>();
    faded->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    bar->type = engine::Image::Type::Filled;
    bar->SetFillAmount(0.0f);
    UITween::GraphicColor(tinted, Color(0, 0, 0, 0.5f), 1.0f)->SetEase(Ease::Linear);
    UITween::Alpha(faded, 0.0f, 1.0f)->SetEase(Ease::Linear);
    UITween::Fill(bar, 1.0f, 1.0f)->SetEase(Ease::InQuad);
    // Half of each duration. The tinted image starts white and opaque, so its alpha goes from 1
    // towards 0.5 and stands at 0.75, while InQuad puts the fill at 0.5 * 0.5 = 0.25.
    world.Step(50);
    EXPECT_NEAR(tinted->color().r, 0.5f, 1e-5f);
    EXPECT_NEAR(tinted->color().a, 0.75f, 1e-5f);
    EXPECT_NEAR(faded->color().a, 0.5f, 1e-5f);
    EXPECT_NEAR(faded->color().g, 0.4f, 1e-6f);  // the colour itself stays
    EXPECT_NEAR(bar->fillAmount(), 0.25f, 1e-5f);
}

namespace {
engine::Routine FadeOutAndHide(engine::RichText* label, std::vector<std::string>* j) {
    co_await UITween::Alpha(label, 0.0f, 0.25f)->Completion();
    label->gameObject()->SetActive(false);
    j->push_back("hidden");
}
}  // namespace

TEST(UiTween, ALabelFadesOutWhileARoutineWaitsAndAKillOnTheLabelStopsIt) {
    for (bool killFirst : {false, true}) {
        // Declared before the world because the routine holds a pointer to it for as long as the
        // world runs.
        std::vector<std::string> j;
        TestWorld world(kStep);
        auto* label = GameObject::Create("Message Text", MakeCanvas())->AddComponent<engine::RichText>();
        label->SetText("Hide!");
        auto* host = GameObject::Create("Host")->AddComponent<Host>();
        host->StartRoutine(FadeOutAndHide(label, &j));
        world.Step(10);
        EXPECT_TRUE(Tween::IsTweening(label));
        if (killFirst) {
            EXPECT_EQ(Tween::Kill(label), 1);
            const float left = label->alpha();
            // A single step after the kill lets the routine run on, and alpha stays where the kill
            // left it instead of jumping to 0.
            world.Step();
            EXPECT_EQ(label->alpha(), left);
            EXPECT_EQ(j, std::vector<std::string>{"hidden"});  // the wait is over either way
        } else {
            world.Step(15);
            EXPECT_EQ(label->alpha(), 0.0f);
            EXPECT_EQ(j, std::vector<std::string>{"hidden"});
        }
        EXPECT_FALSE(label->gameObject()->activeSelf());
    }
}

TEST(UiTween, MissingUiTargetsAreReportedAndGiveInactiveTweens) {
    struct Case {
        // A function, so that the tween is made inside the case's own world and its warning lands
        // in that world's log.
        std::function<engine::TweenHandle()> make;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {[] { return UITween::Alpha(engine::Ref<engine::CanvasGroup>(), 1.0f, 1.0f); },
         "A fade tween was given no canvas group."},
        {[] { return UITween::Alpha(engine::Ref<engine::Graphic>(), 1.0f, 1.0f); },
         "A fade tween was given no graphic."},
        {[] { return UITween::GraphicColor(nullptr, Color::black(), 1.0f); },
         "A colour tween was given no graphic."},
        {[] { return UITween::Fill(nullptr, 1.0f, 1.0f); }, "A fill tween was given no image."},
    };
    for (const auto& c : cases) {
        TestWorld world(kStep);
        EXPECT_FALSE(c.make()->IsActive()) << c.warning;
        EXPECT_EQ(world.Log().Warnings(), std::vector<std::string>{c.warning});
    }
}
