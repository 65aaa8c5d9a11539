// Shared set-up of the match tests: the real "GamePlay" scene, a small match scene whose parts a
// test can rename or leave out, and lookups of what the match shows.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/characters/Humanoid.h"
#include "content/gameplay/GamePlayScene.h"
#include "content/kit/UiKit.h"
#include "content/pictures/Pictures.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Names.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/GameStartup.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterAimRig.h"
#include "game/ai/HunterBrain.h"
#include "game/ai/PlayerHunterController.h"
#include "game/character/CameraRefrences.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/WallClimbController.h"
#include "game/flow/GameplayNames.h"
#include "game/flow/GameplaySequenceController.h"
#include "game/frontend/PlayerProfile.h"
#include "tests/support/TestWorld.h"

namespace match_test {

using State = GameplaySequenceController::SequenceState;

// Registers the game's start-up hooks before a TestWorld runs them, so that the hider registry
// starts empty in every test. Declare it before the world.
struct GameHooks {
    GameHooks() { RegisterGameStartupHooks(); }
};

// Null when no loaded scene has an object of that name. Inactive objects have to be found too,
// since tests ask a hidden panel whether it is active.
inline engine::GameObject* Obj(std::string_view name) {
    engine::Transform* t = engine::Names::FindInLoadedScenes(name);
    return t ? t->gameObject() : nullptr;
}

// A missing object and a missing component both give null; use Obj to tell the two apart.
template <class T>
T* Comp(std::string_view name) {
    engine::GameObject* go = Obj(name);
    return go ? go->GetComponent<T>() : nullptr;
}

// The text a rich-text label shows (markup removed).
inline std::string Shown(engine::GameObject* go) {
    // The label may sit on the object or below it. A missing one gives a marker text instead of a
    // null, so a failed comparison prints what was wrong and does not crash the test.
    auto* label = go ? go->GetComponentInChildren<engine::RichText>(true) : nullptr;
    return label ? label->GetParsedText() : std::string("<no label>");
}

// Empty both for an empty timer and for a missing one, so comparing with an empty string does not
// prove that the label exists.
inline std::string TimerText() {
    auto* t = Comp<engine::Text>(GameplayNames::kTimerText);
    return t ? t->text() : std::string();
}

inline GameplaySequenceController* Controller() {
    return engine::FindObjectOfType<GameplaySequenceController>(true);
}

// Steps frame by frame until `done` holds; false when `maxSeconds` of unscaled time pass first.
inline bool StepUntil(TestWorld& world, const std::function<bool()>& done, float maxSeconds) {
    // The division is cut to whole frames and one is added, so the limit is covered even when the
    // step does not divide it evenly. With a step of 0.25 and a limit of 10 this gives 40 + 1 = 41
    // frames.
    const int frames = static_cast<int>(maxSeconds / world.FixedStep()) + 1;
    for (int i = 0; i < frames; ++i) {
        // Checked before stepping, so a condition that already holds costs no frame and the world
        // stays as it was.
        if (done()) return true;
        world.Step();
    }
    // The last step of the loop has not been looked at yet, so the condition gets one more check.
    return done();
}

// Loads the registered "GamePlay" scene; `author` may change the controller's settings as the
// scene editor would, before the scene wakes.
inline GameplaySequenceController* LoadGamePlay(
    TestWorld& world, const std::function<void(GameplaySequenceController&)>& author = {}) {
    // Has to come before either way of loading. It also fills the scene registry again, so a test
    // that wants fewer scenes must clear the registry after this call.
    content::RegisterScenes();
    if (author) {
        // The builder puts the real scene together first, since the controller must exist before
        // `author` can change it. `author` is captured by value, so the builder stays usable if it
        // is run after this function has returned.
        world.LoadScene("GamePlay", [author](engine::Scene& scene) {
            content::BuildGamePlayScene(scene);
            author(*engine::FindObjectOfType<GameplaySequenceController>(true));
        });
    } else {
        // The load is asynchronous: without the step the new scene would not be there when
        // Controller() looks for it.
        engine::SceneManager::LoadSceneAsync("GamePlay");
        world.Step();
    }
    return Controller();
}

// Short timings for tests that are about what happens, not when.
inline void QuickMatch(GameplaySequenceController& c) {
    // The four phases last 1 + 1 + 1 + 10 = 13 seconds in all. The fades are short but not zero,
    // so they still run over time.
    c.lobbyDuration = 1;
    c.hunterWaitingDuration = 1;
    c.hiderHideDuration = 1;
    c.matchDuration = 10;
    c.fadeDuration = 0.05f;
}

inline std::shared_ptr<engine::AnimatorController> PoseController() {
    // Built on the first call and then shared by every figure that is given no pose of its own. It
    // outlives the single test, so changing it in one test would show in later ones.
    static std::shared_ptr<engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Pose");
        c->AddLayer("Base Layer")
            .AddState("Take 001", std::make_shared<engine::AnimationClip>("Take 001", 30.0f, 2.0f));
        return c;
    }();
    return controller;
}

// A small match scene with every required object, the optional ones on request. Names can be
// changed (an empty name leaves the object and what lies below it out).
struct MatchFixture {
    // Maps a default name to the one to use. It applies to objects made through N, Root or Child;
    // the figures in the lists below are created under the names given there, so change the lists
    // for those.
    std::map<std::string, std::string> rename;
    // List order is the order of the children. "Player" is third here and first in the decision
    // set, so code that assumes a fixed place for the player shows up.
    std::vector<std::string> lobby = {"Lobby Hands", "Lobby Sit", "Player", "Lobby Stand"};
    std::vector<std::string> decision = {"Player", "Decision Hands", "Decision Sit", "Decision Stand"};
    // Children of the decision set that have no Animator, named "Prop 0", "Prop 1" and so on.
    int unanimatedDecisionChildren = 1;
    std::vector<std::string> supporters = {"Hider Hands", "Hider Sit", "Hider Stand"};
    std::vector<std::string> plainSupporters;  // children of "Hider Supporters" without a HiderTarget
    // An upper limit: the controller gets this many profile sprites or as many as exist, whichever
    // is less. Zero leaves its list empty.
    size_t avatarCount = 8;
    // Null means the shared PoseController(). Only the lobby figures take this one; decision
    // figures and supporters keep the shared controller.
    std::shared_ptr<engine::AnimatorController> lobbyPose;  // the lobby figures' controller
    bool withMessage = true;
    bool withEndGame = true;
    float lobbyDuration = 1, hunterWaitingDuration = 1, hiderHideDuration = 1, matchDuration = 10;
    float fadeDuration = 0.05f;
    std::function<void(engine::Transform* canvas)> extra;  // more objects, before the controller

    // Names that are not in the map come back unchanged. An empty result is the signal to leave
    // the object out, which Root and Child turn into null.
    std::string N(const std::string& name) const {
        auto it = rename.find(name);
        return it == rename.end() ? name : it->second;
    }

    engine::GameObject* Root(const std::string& name) const {
        std::string n = N(name);
        return n.empty() ? nullptr : engine::GameObject::Create(n);
    }
    // A null parent gives null as well, so leaving out a parent leaves out its whole branch as
    // long as the caller passes the null on or stops there.
    engine::GameObject* Child(const std::string& name, engine::Transform* parent) const {
        std::string n = N(name);
        if (n.empty() || !parent) return nullptr;
        return content::UiObject(n, parent, {0.5f, 0.5f}, {0, 0}, {100, 40})->gameObject();
    }
    static engine::Transform* T(engine::GameObject* go) { return go ? go->transform() : nullptr; }

    // Makes an animated figure with a rich-text name label below it. The name is used as given,
    // without a look at `rename`.
    static engine::GameObject* Figure(const std::string& name, engine::Transform* parent,
                                      const std::string& label,
                                      std::shared_ptr<engine::AnimatorController> pose = nullptr) {
        auto* go = engine::GameObject::Create(name, parent);
        go->AddComponent<engine::Animator>()->runtimeAnimatorController = pose ? pose : PoseController();
        auto* tag = engine::GameObject::Create("Name Label", go->transform());
        content::AddRichText(tag, label, 20, engine::Color::white());
        return go;
    }

    static std::shared_ptr<engine::Sprite> Authored(size_t i) {
        // Four small sprites made once and reused, so the same index gives the same pointer: index
        // 5 gives sprite 5 % 4 = 1. They are separate objects from the profile avatars, which lets
        // a test tell an untouched card from one whose picture was replaced.
        static std::vector<std::shared_ptr<engine::Sprite>> sprites = [] {
            std::vector<std::shared_ptr<engine::Sprite>> s;
            for (int k = 0; k < 4; ++k)
                s.push_back(engine::Sprite::Solid("Authored " + std::to_string(k), 2, 2,
                                                  engine::Color32(9, 9, 9, 255)));
            return s;
        }();
        return sprites[i % sprites.size()];
    }

    // Builds the scene from the outside in: camera and controls, the character groups, the
    // player's two bodies, the AI hunter, then the canvas. The controller is added at the very
    // end, when the objects it needs are in place. The fixture is not changed by the call.
    engine::Ref<GameplaySequenceController> operator()() const {
        using engine::GameObject;
        if (auto* cam = Root(GameplayNames::kMainCamera)) {
            cam->AddComponent<engine::Camera>();
            cam->AddComponent<ThirdPersonCamera>();
        }
        auto* controls = content::MakeCanvas("Controls Canvas", 5);
        // The on-screen controls get a canvas of their own, apart from the match canvas that
        // carries the controller.
        Child(engine::VirtualInput::kPanelName, controls->transform());

        if (auto* lobbySet = Root(GameplayNames::kLobbyCharacters)) {
            for (const auto& n : lobby)
                Figure(n, lobbySet->transform(), "AI", lobbyPose);
        }
        if (auto* decisionSet = Root(GameplayNames::kDecisionCharacters)) {
            for (const auto& n : decision)
                Figure(n, decisionSet->transform(), "AI");
            // These are plain objects mixed in with the figures, so code that walks the children
            // of this set must cope with one that has no Animator.
            for (int i = 0; i < unanimatedDecisionChildren; ++i)
                GameObject::Create("Prop " + std::to_string(i), decisionSet->transform());
            if (auto* finger = Child("Finger", decisionSet->transform()))
                finger->AddComponent<engine::TweenAnimation>();
        }
        if (auto* group = Root(GameplayNames::kHiderSupporters)) {
            // Each supporter counts as a hider through its HiderTarget; the plain ones below look
            // the same but lack it.
            for (const auto& n : supporters)
                Figure(n, group->transform(), "AI")->AddComponent<HiderTarget>();
            for (const auto& n : plainSupporters)
                Figure(n, group->transform(), "AI");
        }
        // The name is checked here and not through Root, because MakeHumanoid creates the object
        // itself and would have to be skipped altogether for an empty name.
        if (std::string n = N(GameplayNames::kPlayerHunter); !n.empty()) {
            content::HumanoidOptions armed;
            armed.gun = true;
            armed.ragdoll = false;
            auto* hunter = content::MakeHumanoid(n, nullptr, engine::Color::white(), armed);
            auto* refs = hunter->AddComponent<CameraRefrences>();
            refs->cameraTarget = GameObject::Create("Camera Target", hunter->transform())->transform();
            refs->cameraPivot = GameObject::Create("Camera Pivot", hunter->transform())->transform();
            hunter->AddComponent<PlayerHunterController>();
        }
        // The player's hider is a bare object with its scripts, not a humanoid like the hunter, so
        // it has no body or gun to look for.
        if (auto* hider = Root(GameplayNames::kPlayerHider)) {
            hider->AddComponent<HiderTarget>();
            hider->AddComponent<ThirdPersonController>();
            hider->AddComponent<WallClimbController>();
            auto* refs = hider->AddComponent<CameraRefrences>();
            refs->cameraTarget = GameObject::Create("Camera Target", hider->transform())->transform();
            refs->cameraPivot = GameObject::Create("Camera Pivot", hider->transform())->transform();
        }
        if (std::string n = N(GameplayNames::kHunterAi); !n.empty()) {
            // A floor for the hunter to stand on, baked as the arena's is.
            auto* ground = engine::GameObject::Create("Hunter Ground");
            // The box is 1 high and centred at -0.5, so its top lies at height 0. It is 12 wide
            // and 12 deep, so the walkable square runs from -6 to 6 on both axes.
            ground->transform()->SetPosition(engine::Vector3(0, -0.5f, 0));
            ground->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(12, 1, 12));
            ground->AddComponent<engine::NavMeshSource>();
            // Added once the ground has its collider and its source, so there is something to bake
            // from.
            engine::GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>();
            content::HumanoidOptions armed;
            armed.gun = true;
            armed.ragdoll = false;
            auto* ai = content::MakeHumanoid(n, nullptr, engine::Color::white(), armed);
            ai->AddComponent<HunterAimRig>();
            ai->AddComponent<HunterBrain>();
        }
        // An empty object is enough here: nothing is put on it or below it.
        Root(GameplayNames::kWaitingRoom);

        auto* canvasObject = content::MakeCanvas("Match Canvas", 0)->gameObject();
        engine::Transform* canvas = canvasObject->transform();
        if (auto* lobbyUi = Child(GameplayNames::kLobbyUi, canvas)) {
            if (auto* t = Child(GameplayNames::kLobbyTimeLeft, lobbyUi->transform()))
                content::AddText(t, "", 20, engine::Color::white());
            if (auto* avatars = Child(GameplayNames::kPlayerAvatars, lobbyUi->transform())) {
                for (size_t i = 0; i < 4; ++i) {
                    // Cards and avatars may be renamed but must not be given an empty name,
                    // because their transforms are used straight away. The header's name labels
                    // below follow the same rule.
                    auto* card = Child("Card " + std::to_string(i), avatars->transform());
                    content::AddImage(card, engine::Color::white());
                    auto* avatar = Child("Avatar", card->transform());
                    // Card i shows authored sprite i until something puts another picture there.
                    content::AddImage(avatar, engine::Color::white(), Authored(i));
                }
            }
        }
        if (auto* header = Child(GameplayNames::kHeader, canvas)) {
            if (auto* t = Child(GameplayNames::kTimerText, header->transform()))
                content::AddText(t, "", 20, engine::Color::white());
            if (auto* hunterCard = Child(GameplayNames::kHunterTarget, header->transform())) {
                content::AddImage(hunterCard, engine::Color::white());
                content::AddText(Child("Hunter Name", hunterCard->transform()), "Hunter", 20,
                                 engine::Color::white());
            }
            if (auto* bg = Child(GameplayNames::kHiderBg, header->transform())) {
                if (auto* card = Child(GameplayNames::kHiderCard, bg->transform())) {
                    content::AddImage(card, engine::Color::white());
                    content::AddText(Child("Hider Name", card->transform()), "Hider", 20,
                                     engine::Color::white());
                    // Switched off once its picture and name are in place, so a lookup has to
                    // include inactive objects to reach it.
                    card->SetActive(false);
                }
            }
        }
        // These six only have to exist under their names; they carry no Button or picture, and a
        // test that needs one adds it through `extra`.
        for (const char* name :
             {GameplayNames::kPaintStuff, GameplayNames::kPaintButton, GameplayNames::kEmotesButton,
              GameplayNames::kShootCursor, GameplayNames::kOverlayImage, GameplayNames::kSpectateButton})
            Child(name, canvas);
        for (const char* name : {GameplayNames::kShootButton, GameplayNames::kShootButtonRight}) {
            if (auto* shoot = Child(name, canvas)) shoot->AddComponent<engine::Button>();
        }
        // Created under fixed names, so `rename` has no effect on these two.
        for (const char* name : {"Go Up button", "Go Down button"})
            content::MakeButton(name, canvas, {0.5f, 0.5f}, {0, 0}, {10, 10}, "", engine::Color::white());
        if (auto* hint = Child(GameplayNames::kHintButton, canvas)) hint->AddComponent<engine::Button>();
        if (auto* limit = Child(GameplayNames::kIndicatorLimit, canvas))
            Child(GameplayNames::kHiderIndicator, limit->transform());
        if (withEndGame) {
            if (auto* endGame = Child(GameplayNames::kEndGame, canvas)) {
                content::MakeButton("End Button A", endGame->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}, "",
                                    engine::Color::white());
                // The second button sits below an inactive row, so a search that skips inactive
                // children finds only "End Button A".
                auto* hidden = Child("Hidden Row", endGame->transform());
                content::MakeButton("End Button B", hidden->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}, "",
                                    engine::Color::white());
                hidden->SetActive(false);
            }
        }
        if (auto* final = Child(GameplayNames::kFinalScreen, canvas)) {
            if (auto* result = Child(GameplayNames::kResultText, final->transform()))
                content::AddRichText(result, "", 20, engine::Color::white());
            if (auto* holder = Child(GameplayNames::kAvatarHolder, final->transform())) {
                if (auto* card = Child(GameplayNames::kFinalAvatar, holder->transform())) {
                    content::AddImage(card, engine::Color::white());
                    content::AddRichText(Child(GameplayNames::kAvatarName, card->transform()), "", 20,
                                         engine::Color::white());
                }
            }
        }
        // To leave the message out, clear `withMessage` instead of mapping its name to an empty
        // one: the label is added to whatever Child returns, without a check.
        if (withMessage)
            content::AddRichText(Child(GameplayNames::kMessageText, canvas), "", 20, engine::Color::white());
        // Runs when the whole canvas is built but the controller is not there yet, so it can add
        // to, change or remove what the fixture made.
        if (extra) extra(canvas);

        auto* c = canvasObject->AddComponent<GameplaySequenceController>();
        const auto& sprites = content::AvatarSprites();
        // Takes the first `avatarCount` sprites. The minimum keeps the end of the range inside the
        // list: asking for 8 when there are 6 copies 6.
        c->profileAvatarSprites.assign(
            sprites.begin(), sprites.begin() + static_cast<long>(std::min(avatarCount, sprites.size())));
        c->lobbyDuration = lobbyDuration;
        c->hunterWaitingDuration = hunterWaitingDuration;
        c->hiderHideDuration = hiderHideDuration;
        c->matchDuration = matchDuration;
        c->fadeDuration = fadeDuration;
        return c;
    }
};

}  // namespace match_test
