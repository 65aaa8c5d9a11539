// The player hunter on small fixtures: its creation, its two flags, the aim ray, the shots and
// their cooldown, and the arm pose of the IK pass.
#include "game/ai/PlayerHunterController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/characters/Humanoid.h"
#include "content/kit/UiKit.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterAimRig.h"
#include "game/ai/HunterProjectile.h"
#include "game/character/CameraRefrences.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/WallClimbController.h"
#include "game/flow/GameplayNames.h"
#include "tests/character/CharacterFixtures.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Goal = engine::AvatarIKGoal;
using Hint = engine::AvatarIKHint;

namespace {

// The strings below are compared whole against the world's log, so a change of wording in the
// controller must be made here too. This one text covers several missing parts: the camera refs,
// the gameplay camera and the Shoot Button cases expect the same message.
const std::string kRequires =
    "Player Hunter requires its movement, aim rig, camera target/pivot, gameplay camera, and existing Shoot "
    "Button.";
const std::string kArms = "Player Hunter requires a complete Humanoid arm mapping.";
const std::string kNoCamera = "Player Hunter could not find the gameplay Camera.";
// The gun and cursor texts are expected as warnings, not errors: the hunter stays enabled without
// either part.
const std::string kNoGun = "Player Hunter could not find its existing gun under the right hand.";
const std::string kNoCursor = "Player Hunter could not find the existing Shoot Cursor/Curser.";

// The defaults describe a complete scene, so a test states only what differs from it. The last
// three flags add something extra and therefore start off as false.
struct Options {
    bool cameraRefs = true;
    bool gameplayCamera = true;
    bool sceneCamera = true;
    bool shootButton = true;
    bool rightButton = true;
    bool cursor = true;
    bool gun = true;
    bool humanoid = true;
    bool sameButtonTwice = false;
    bool aimRig = false;
    bool otherCharacters = false;
};

// Plain pointers into the scene, which owns the objects. A part the options leave out stays null,
// so a test that removes a part must check its pointer before using it.
struct Rig {
    GameObject* go = nullptr;
    PlayerHunterController* hunter = nullptr;
    ThirdPersonCamera* camera = nullptr;
    engine::Button* shoot = nullptr;
    engine::Button* right = nullptr;
    GameObject* cursor = nullptr;
    ThirdPersonController* other = nullptr;
    WallClimbController* otherClimb = nullptr;
    ThirdPersonController* hiddenOther = nullptr;
};

// The player hunter at the origin facing +z on a floor, the gameplay camera, the match canvas's
// shoot controls and an event system; the parts the options leave out are missing.
Rig MakeRig(const Options& o = {}) {
    Rig r;
    character_fixtures::Floor(60.0f);
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas = content::MakeCanvas("Match Canvas", 0)->transform();
    if (o.shootButton)
        r.shoot = content::MakeButton(GameplayNames::kShootButton, canvas, {1, 0}, {-40, 60}, {130, 130},
                                      "Shoot", engine::Color::white());
    if (o.rightButton)
        r.right = content::MakeButton(GameplayNames::kShootButtonRight, canvas, {0, 0}, {300, 60}, {110, 110},
                                      "Shoot", engine::Color::white());
    if (o.cursor) {
        r.cursor = content::UiObject(GameplayNames::kShootCursor, canvas, {0.5f, 0.5f}, {0, 0}, {36, 36})
                       ->gameObject();
        content::AddImage(r.cursor, engine::Color::white());
    }
    for (const char* name : {"Go Up button", "Go Down button"})
        content::MakeButton(name, canvas, {0, 1}, {10, -10}, {10, 10}, "", engine::Color::white());
    if (o.gameplayCamera) {
        auto* cam = GameObject::Create(GameplayNames::kMainCamera);
        // The gameplay camera object can exist with its ThirdPersonCamera but no engine Camera.
        // That gets past the required parts check and reaches the separate error in kNoCamera.
        if (o.sceneCamera) cam->AddComponent<engine::Camera>();
        r.camera = cam->AddComponent<ThirdPersonCamera>();
    }
    if (o.otherCharacters) {
        auto* hider = content::MakeHumanoid("Player Hider", nullptr, engine::Color::white(), {});
        hider->transform()->SetPosition(Vector3(10, 0, 0));
        r.otherClimb = hider->AddComponent<WallClimbController>();
        // Fetched rather than added: by this point the hider already carries a
        // ThirdPersonController, and the test that uses this pointer dereferences it without a
        // null check.
        r.other = hider->GetComponent<ThirdPersonController>();
        auto* asleep = GameObject::Create("Switched Off Character");
        r.hiddenOther = asleep->AddComponent<ThirdPersonController>();
        // Switched off only after it has its controller, so it stands for a character that a
        // search limited to active objects would pass over.
        asleep->SetActive(false);
    }
    content::HumanoidOptions body;
    body.gun = o.gun;
    if (o.humanoid) {
        r.go = content::MakeHumanoid(GameplayNames::kPlayerHunter, nullptr, engine::Color::white(), body);
    } else {
        // A bare object has no arm bones and no gun. It still gets the capsule and camera refs
        // below, so the arm mapping is the first thing found missing.
        r.go = GameObject::Create(GameplayNames::kPlayerHunter);
    }
    character_fixtures::Capsule(r.go, Vector3::zero());
    if (o.cameraRefs) {
        auto* refs = r.go->AddComponent<CameraRefrences>();
        auto* target = GameObject::Create("Camera Target", r.go->transform());
        // The target sits 1.6 above the hunter's feet, at about eye height. Both the target and
        // the pivot are children of the hunter and so move with it.
        target->transform()->SetLocalPosition(Vector3(0, 1.6f, 0));
        refs->cameraTarget = target->transform();
        refs->cameraPivot = GameObject::Create("Camera Pivot", r.go->transform())->transform();
    }
    if (o.aimRig) r.go->AddComponent<HunterAimRig>();
    // Added after the refs and the aim rig, so both are on the object by the time the controller
    // looks for them. Fields set after this call still count, because the controller's creation
    // waits until the Build callback has returned.
    r.hunter = r.go->AddComponent<PlayerHunterController>();
    // Fills the second field before creation, so the controller keeps this button and leaves the
    // scene's own right button without a listener.
    if (o.sameButtonTwice) r.hunter->shootButtonRight = r.shoot;
    return r;
}

// The cast gives a signed count that can be compared with plain int literals without a sign
// warning.
int Count(const TraceRecorder& trace, const std::string& ev) {
    return static_cast<int>(trace.Events(ev).size());
}

// Reads the object's own switch, not that of its parents. Null counts as hidden, so an expectation
// of false also passes for a part that was never found.
bool Shown(const GameObject* go) {
    return go && go->activeSelf();
}

// Holds the gameplay camera still at a pose of the test's choosing.
void PlaceCamera(Rig& r, Vector3 position, Vector3 forward) {
    // With the component disabled, the next step no longer moves the transform back behind or into
    // the hunter. It stays disabled for the rest of the test, so later poses need another
    // PlaceCamera call. The forward given must not be parallel to up.
    r.camera->enabled = false;
    r.camera->transform()->SetPositionAndRotation(position,
                                                  engine::Quaternion::LookRotation(forward, Vector3::up()));
}

// The tolerance applies per axis, not to the distance, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace

// Covers the parts the hunter can't work without. The controller must report the first problem,
// stop there and disable itself, not pile up follow-on errors.
TEST(PlayerHunter, AMissingRequiredPartIsOneErrorAndSwitchesItOff) {
    struct Case {
        const char* what;
        Options options;
        std::string error;
    };
    std::vector<Case> cases = {
        {"no camera target or pivot",
         [] {
             Options o;
             o.cameraRefs = false;
             return o;
         }(),
         kRequires},
        {"no gameplay camera",
         [] {
             Options o;
             o.gameplayCamera = false;
             return o;
         }(),
         kRequires},
        {"no Shoot Button",
         [] {
             Options o;
             o.shootButton = false;
             return o;
         }(),
         kRequires},
        {"no humanoid arms",
         [] {
             Options o;
             o.humanoid = false;
             return o;
         }(),
         kArms},
        {"no camera on the gameplay camera",
         [] {
             Options o;
             o.sceneCamera = false;
             return o;
         }(),
         kNoCamera},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps the scene and the log of one case out of the next.
        TestWorld world;
        Rig r = world.Build([&] { return MakeRig(c.options); });
        EXPECT_FALSE(r.hunter->enabled) << c.what;
        // Comparing with a one-element list checks the text and the count together: a second error
        // fails the test as much as a wrong one.
        EXPECT_EQ(world.Log().Errors(), std::vector<std::string>{c.error}) << c.what;
        // The button is null in the case that leaves it out. Where it exists, zero listeners shows
        // that a hunter which gave up left nothing behind that a press could call.
        if (r.shoot) {
            EXPECT_EQ(r.shoot->onClick.runtimeListenerCount(), 0) << c.what;
        }
    }
}

// The counterpart of the test above: these two parts are optional. Setup has to run to its end
// without them, which the first person camera shows.
TEST(PlayerHunter, AMissingGunOrCursorIsAWarningAndItGoesOn) {
    struct Case {
        const char* what;
        Options options;
        std::string warning;
    };
    std::vector<Case> cases = {
        {"no gun",
         [] {
             Options o;
             o.gun = false;
             return o;
         }(),
         kNoGun},
        {"no cursor",
         [] {
             Options o;
             o.cursor = false;
             return o;
         }(),
         kNoCursor},
    };
    for (const Case& c : cases) {
        TestWorld world;
        Rig r = world.Build([&] { return MakeRig(c.options); });
        EXPECT_TRUE(r.hunter->enabled) << c.what;
        EXPECT_TRUE(world.Log().Errors().empty()) << c.what;
        // Exactly one warning is expected, so a part that is looked up again and again must not be
        // reported again.
        EXPECT_EQ(world.Log().Warnings(), std::vector<std::string>{c.warning}) << c.what;
        EXPECT_TRUE(r.camera->IsFirstPersonMode()) << c.what;
    }
}

TEST(PlayerHunter, CreationAddsItsAnimatorAndLocomotionAndFindsTheSceneParts) {
    TestWorld world;
    Rig r = world.Build([] { return MakeRig(); });
    // MakeRig never adds a ThirdPersonController to the hunter, so finding one here means that it
    // came along with the controller.
    EXPECT_NE(r.go->GetComponent<ThirdPersonController>(), nullptr);
    EXPECT_EQ(r.hunter->gameplayCamera.get(), r.camera);
    EXPECT_EQ(r.hunter->shootButton.get(), r.shoot);
    EXPECT_EQ(r.hunter->shootButtonRight.get(), r.right);
    EXPECT_EQ(r.hunter->shootCursor.get(), r.cursor);
    EXPECT_FALSE(r.cursor->GetComponent<engine::Image>()->raycastTarget)
        << "touches pass through the crosshair";
    // Animating even when out of view matters because the first person camera may not see the
    // body, while the shot still leaves from the posed right hand.
    EXPECT_EQ(r.go->GetComponent<engine::Animator>()->cullingMode,
              engine::AnimatorCullingMode::AlwaysAnimate);
    EXPECT_NE(r.hunter->Gun(), nullptr);
    // A measured length of zero would collapse the IK targets onto the shoulder, since they are
    // scaled by it. The second check relies on the fixture's two arms being mirror images.
    EXPECT_GT(r.hunter->RightArmLength(), 0.3f);
    EXPECT_NEAR(r.hunter->RightArmLength(), r.hunter->LeftArmLength(), 1e-4f);
    EXPECT_TRUE(world.Log().Errors().empty());
    EXPECT_TRUE(world.Log().Warnings().empty());
}

TEST(PlayerHunter, OneButtonNamedInBothFieldsGetsOneListenerRemovedOnce) {
    // With two different buttons each holds one listener. With the same button in both fields it
    // must still hold one, or a single press would call the hunter twice.
    for (bool same : {false, true}) {
        TestWorld world;
        Options o;
        o.sameButtonTwice = same;
        Rig r = world.Build([&] { return MakeRig(o); });
        EXPECT_EQ(r.shoot->onClick.runtimeListenerCount(), 1) << same;
        EXPECT_EQ(r.right->onClick.runtimeListenerCount(), same ? 0 : 1) << same;
        // The shoot button now holds two listeners. After the hunter is destroyed one must remain:
        // zero would mean it cleared the whole list, two that it never removed its own.
        r.shoot->onClick.AddListener([] {});  // someone else's, which must stay
        engine::Destroy(r.go);
        // Destroy takes effect later, in the step. The buttons belong to the canvas, so their
        // pointers stay valid after the hunter is gone.
        world.Step();
        EXPECT_EQ(r.shoot->onClick.runtimeListenerCount(), 1) << same;
        EXPECT_EQ(r.right->onClick.runtimeListenerCount(), 0) << same;
    }
}

// The gun follows the role alone, while the controls and the movement need both flags. With the
// role on and combat off, for example, the gun shows but the buttons and cursor are hidden and the
// mover is disabled.
TEST(PlayerHunter, TheTwoFlagsDecideWhatShowsAndWhetherItMoves) {
    struct Case {
        bool role, combat;
        bool gun, controls, moves;
    };
    for (Case c : {Case{true, true, true, true, true}, Case{true, false, true, false, false},
                   Case{false, true, false, false, false}, Case{false, false, false, false, false}}) {
        TestWorld world;
        Rig r = world.Build([] { return MakeRig(); });
        // Creation has already taken the role, so these calls change a running hunter. Combat is
        // set first, which means the role call has to take the stored combat flag into account.
        r.hunter->SetCombatEnabled(c.combat);
        r.hunter->SetRoleActive(c.role);
        world.Step();
        const std::string what = "role " + std::to_string(c.role) + " combat " + std::to_string(c.combat);
        auto* mover = r.go->GetComponent<ThirdPersonController>();
        EXPECT_EQ(Shown(r.hunter->Gun()->gameObject()), c.gun) << what;
        EXPECT_EQ(Shown(r.shoot->gameObject()), c.controls) << what;
        EXPECT_EQ(Shown(r.right->gameObject()), c.controls) << what;
        EXPECT_EQ(Shown(r.cursor), c.controls) << what;
        EXPECT_EQ(mover->enabled, c.moves) << what;
        EXPECT_EQ(mover->faceCameraForward, c.moves) << what;
        // Giving up the role doesn't put the camera back into third person, so this holds in the
        // role-off cases too.
        EXPECT_TRUE(r.camera->IsFirstPersonMode()) << what << ": the role was taken when it first ran";
    }
}

TEST(PlayerHunter, CombatSwitchedOnWithTheRoleOffShowsNothingUntilTheRoleComes) {
    TestWorld world;
    Rig r = world.Build([] {
        Rig rig = MakeRig();
        // Set inside the Build callback, before creation, so the hunter starts without the role
        // and leaves the camera alone.
        rig.hunter->playerHunterActive = false;
        return rig;
    });
    // Puts the camera into a known third person state. The first person check at the end can then
    // only pass because SetRoleActive changed it.
    r.camera->EnterThirdPersonMode(r.go->transform(), r.go->GetComponent<CameraRefrences>()->cameraPivot);
    r.hunter->SetCombatEnabled(true);
    world.Step();
    auto* mover = r.go->GetComponent<ThirdPersonController>();
    EXPECT_FALSE(Shown(r.shoot->gameObject()));
    EXPECT_FALSE(Shown(r.cursor));
    EXPECT_FALSE(Shown(r.hunter->Gun()->gameObject()));
    EXPECT_FALSE(mover->enabled);
    EXPECT_FALSE(r.camera->IsFirstPersonMode());
    r.hunter->SetRoleActive(true);
    // No step lies between the setter and these checks: taking the role must show the parts and
    // switch the camera within the call itself.
    EXPECT_TRUE(Shown(r.shoot->gameObject()));
    EXPECT_TRUE(Shown(r.right->gameObject()));
    EXPECT_TRUE(Shown(r.cursor));
    EXPECT_TRUE(Shown(r.hunter->Gun()->gameObject()));
    EXPECT_TRUE(mover->enabled);
    EXPECT_TRUE(mover->faceCameraForward);
    EXPECT_TRUE(r.camera->IsFirstPersonMode());
    // First person follows the target at eye height, not the pivot that third person was given
    // above.
    EXPECT_EQ(r.camera->target.get(), r.go->GetComponent<CameraRefrences>()->cameraTarget.get());
}

TEST(PlayerHunter, SettersOnAComponentNotYetCreatedTouchOnlyWhatIsThere) {
    TestWorld world;
    Rig r = world.Build([] {
        Rig rig = MakeRig();
        rig.go->SetActive(false);  // as the match leaves it until the hunter side begins
        return rig;
    });
    // The controller has not looked up its buttons, cursor or gun yet. The setters must cope with
    // those empty fields and just remember the flags.
    r.hunter->SetCombatEnabled(false);
    r.hunter->SetRoleActive(false);
    EXPECT_TRUE(Shown(r.shoot->gameObject())) << "not yet found, so left as the scene has it";
    r.hunter->SetCombatEnabled(true);
    r.hunter->SetRoleActive(true);
    // Activation lets the creation run, and it must work from the flags stored while the object
    // was off.
    r.go->SetActive(true);
    world.Step();
    EXPECT_TRUE(r.hunter->enabled);
    EXPECT_TRUE(Shown(r.shoot->gameObject()));
    EXPECT_TRUE(r.camera->IsFirstPersonMode());
}

TEST(PlayerHunter, TakingTheRoleStopsTheOthersAndRemovesAnAimRigOfItsOwn) {
    TestWorld world;
    Options o;
    o.otherCharacters = true;
    o.aimRig = true;
    Rig r = world.Build([&] { return MakeRig(o); });
    // The aim rig goes through a removal that may only take effect in a step, so the check for it
    // waits for one.
    world.Step();
    EXPECT_EQ(r.go->GetComponent<HunterAimRig>(), nullptr);
    // Only one character may answer the player's input, so taking the role disables both the
    // locomotion and the wall climbing of the others.
    EXPECT_FALSE(r.other->enabled);
    EXPECT_FALSE(r.otherClimb->enabled);
    EXPECT_FALSE(r.hiddenOther->enabled) << "switched-off characters too";
    EXPECT_TRUE(r.go->GetComponent<ThirdPersonController>()->enabled) << "its own stays";
}

// The ray must ignore the hunter's own colliders and triggers, then choose the closest of what is
// left. With nothing left, the aim point is the ray's far end.
TEST(PlayerHunter, TheAimPointIsTheNearestHitOutsideItsOwnBodyOrFullLength) {
    struct Case {
        const char* what;
        bool wall, trigger, nearBox, armGuards;
        // The camera stands at z = -3, so 120 m ahead is 117. The wall is centred on 8 and is 1
        // thick, which puts its near face at 7.5, and the crate at 4 gives 3.5 the same way.
        float expectedZ;
    };
    // The camera at (0, 1.2, -3) looks +z through the hunter's chest and arms.
    for (Case c : {Case{"only its own body: 120 m along the ray", false, false, false, true, 117.0f},
                   Case{"a trigger is passed over", true, true, false, false, 7.5f},
                   Case{"the nearest of two", true, false, true, false, 3.5f},
                   Case{"arms across the ray, then the wall", true, false, false, true, 7.5f}}) {
        TestWorld world;
        Rig r = world.Build([&] {
            Rig rig = MakeRig();
            if (c.wall) character_fixtures::Block("Wall", Vector3(0, 1, 8), Vector3(6, 4, 1));
            if (c.nearBox) character_fixtures::Block("Crate", Vector3(0, 1, 4), Vector3(1, 4, 1));
            // The zone's near face is at 2.5, in front of the wall, so counting triggers would
            // give 2.5 instead of 7.5.
            if (c.trigger)
                character_fixtures::Block("Zone", Vector3(0, 1, 3), Vector3(4, 4, 1))->SetIsTrigger(true);
            // The twelve pads run from about z = -0.5 to 0.38 and span heights 1.15 to 1.25, so
            // the ray at 1.2 crosses them all before the wall. As children of the hunter they
            // count as its body; hits on them must not crowd out the wall.
            if (c.armGuards) {
                // Pads on the body across the ray, more of them than the buffer needs for a body.
                for (int i = 0; i < 12; ++i)
                    character_fixtures::Block("Pad", Vector3(0, 1.2f, -0.5f + 0.08f * static_cast<float>(i)),
                                              Vector3(0.6f, 0.1f, 0.05f), rig.go->transform());
            }
            return rig;
        });
        PlaceCamera(r, Vector3(0, 1.2f, -3), Vector3::forward());
        // The aim point is worked out during the frame, so the new camera pose needs a step before
        // it shows.
        world.Step();
        ExpectNear(r.hunter->CurrentAimPoint(), Vector3(0, 1.2f, c.expectedZ), 1e-3f, c.what);
    }
}

TEST(PlayerHunter, TheShotLeavesTheHandTowardsTheAimPointWithBothFallbacks) {
    TraceRecorder trace;
    TestWorld world;
    Rig r = world.Build([] {
        Rig rig = MakeRig();
        character_fixtures::Block("Wall", Vector3(0, 1.5f, 10), Vector3(20, 6, 1));
        return rig;
    });
    world.Step();
    // The hand is read after the step, once the IK pass has posed the arm. The muzzle is measured
    // from this bone, not from the gun.
    const Vector3 hand = r.go->GetComponent<engine::Animator>()
                             ->GetBoneTransform(engine::HumanBodyBones::RightHand)
                             ->position();
    const Vector3 aim = r.hunter->CurrentAimPoint();
    // The wall is centred on z = 10 and is 1 thick, so its near face is at 9.5.
    EXPECT_NEAR(aim.z, 9.5f, 1e-3f);
    // The muzzle lies 0.42 from the hand on the line to the aim point. When that point is the hand
    // itself the line has no direction, so the camera's forward takes over in the second check.
    ExpectNear(r.hunter->GetMuzzlePosition(aim), hand + (aim - hand).normalized() * 0.42f, 1e-4f, "muzzle");
    ExpectNear(r.hunter->GetMuzzlePosition(hand), hand + r.camera->transform()->forward() * 0.42f, 1e-4f,
               "an aim point at the hand leaves along the camera's forward");

    r.shoot->Press();
    // The press spawns the projectile at once, with no step in between, so it is still at its
    // starting point when it is measured.
    auto projectiles = engine::FindObjectsOfType<HunterProjectile>();
    ASSERT_EQ(projectiles.size(), 1u);
    const Vector3 muzzle = r.hunter->GetMuzzlePosition(aim);
    ExpectNear(projectiles[0]->transform()->position(), muzzle, 1e-3f, "spawned at the muzzle");
    // Speed is 40 whatever the distance. The direction is taken from the muzzle, not from the
    // camera, so the shot meets the point under the crosshair despite leaving from the side.
    ExpectNear(projectiles[0]->Velocity(), (aim - muzzle).normalized() * 40.0f, 1e-3f,
               "towards the aim point");
    EXPECT_FLOAT_EQ(projectiles[0]->Radius(), 0.075f);
    EXPECT_EQ(projectiles[0]->Owner(), r.go->transform());
    // Exact equality works only because the clock has not moved since the press. Four seconds at
    // speed 40 cover 160 m, more than the 120 m aim ray.
    EXPECT_EQ(projectiles[0]->DestroyTime(), engine::Time::time() + 4.0f);

    // An aim point on the muzzle itself: the shot flies along the camera's forward. The camera
    // looks along a diagonal, the arm settles on it, then a face is put where the muzzle is.
    world.Advance(0.5f);
    // Clears whatever is left of the first shot, so that the count of one further down can only
    // mean the second shot.
    for (auto* p : engine::FindObjectsOfType<HunterProjectile>())
        engine::Destroy(p->gameObject());
    const Vector3 diagonal = Vector3(1, 0, 1).normalized();
    PlaceCamera(r, Vector3(-3, 1.5f, -3), diagonal);
    world.Step(3);
    // The hand has to be read after the arm has settled, because the box below is placed relative
    // to it. A hand still moving would carry the muzzle off the face.
    const Vector3 settledHand = r.go->GetComponent<engine::Animator>()
                                    ->GetBoneTransform(engine::HumanBodyBones::RightHand)
                                    ->position();
    const Vector3 onMuzzle = settledHand + diagonal * 0.42f;
    // A cube of side 1 shifted by 0.5 along x has its near face running exactly through onMuzzle.
    character_fixtures::Block("Face", onMuzzle + Vector3(0.5f, 0, 0), Vector3(1, 1, 1));
    // Moves the camera back along the same diagonal without turning it. The arm's pose therefore
    // holds, while the ray now passes through onMuzzle and meets the face there. Aim point and
    // muzzle coincide, which leaves no direction between them.
    PlaceCamera(r, onMuzzle - diagonal * 2.0f, diagonal);
    world.Step();
    r.hunter->Shoot();
    projectiles = engine::FindObjectsOfType<HunterProjectile>();
    ASSERT_EQ(projectiles.size(), 1u);
    ExpectNear(r.hunter->CurrentAimPoint(), onMuzzle, 1e-2f, "the aim point on the muzzle");
    ExpectNear(projectiles[0]->Velocity(), diagonal * 40.0f, 1e-2f, "along the camera's forward");
}

// The cooldown is shared by the three sources: a shot from one blocks the others and greys out
// both buttons.
TEST(PlayerHunter, OneShotPerCooldownFromEitherButtonOrTheMouse) {
    struct Case {
        const char* what;
        bool second;  // a second source in the same frame
        enum Source { Shoot, Right, Mouse } a, b;
    };
    for (Case c : {Case{"a double tap", true, Case::Shoot, Case::Shoot},
                   Case{"both buttons in one frame", true, Case::Shoot, Case::Right},
                   Case{"a button and the mouse in one frame", true, Case::Right, Case::Mouse}}) {
        TraceRecorder trace;
        TestWorld world;
        Rig r = world.Build([] { return MakeRig(); });
        world.Step();
        auto fire = [&](Case::Source s) {
            // A button fires within Press, while the mouse is only fed here and is read in the
            // next step. The button therefore wins in the mixed case, and the mouse must find the
            // cooldown already running.
            if (s == Case::Shoot) r.shoot->Press();
            if (s == Case::Right) r.right->Press();
            if (s == Case::Mouse) {
                engine::Input::FeedMousePosition(Vector2(640, 360));
                engine::Input::FeedMouseButton(0, true);
            }
        };
        fire(c.a);
        fire(c.b);
        world.Step();
        // Releases the mouse and lets that frame pass, so a button still held down can't account
        // for a later shot.
        engine::Input::FeedMouseButton(0, false);
        world.Step();
        EXPECT_EQ(Count(trace, "shot"), 1) << c.what;
        // The refused second source must not record an aim event either, so aims and shots stay
        // paired.
        EXPECT_EQ(Count(trace, "aim"), 1) << c.what;
        EXPECT_FALSE(r.shoot->interactable()) << c.what;
        EXPECT_FALSE(r.right->interactable()) << c.what;
        // The two advances bracket the cooldown: 0.4 s after the shot it still blocks, and another
        // 0.1 s is enough to end it. A change to its length has to fit in between or move these
        // numbers.
        world.Advance(0.4f);
        r.right->Press();
        EXPECT_EQ(Count(trace, "shot"), 1) << c.what << ": still cooling down";
        world.Advance(0.1f);
        EXPECT_TRUE(r.shoot->interactable()) << c.what;
        r.right->Press();
        EXPECT_EQ(Count(trace, "shot"), 2) << c.what;
        EXPECT_EQ(trace.Events("aim")[0]["obj"], "Player Hunter");
        EXPECT_EQ(trace.Events("shot")[0]["owner"], "Player Hunter");
    }
}

TEST(PlayerHunter, TheCooldownRunsOnGameTime) {
    TraceRecorder trace;
    TestWorld world;
    Rig r = world.Build([] { return MakeRig(); });
    world.Step();
    r.shoot->Press();
    // At half speed 0.6 s of real time would be past the cooldown, but only 0.3 s of game time has
    // gone by, so the press is refused. The further 0.4 s adds 0.2 s, which makes 0.5 s and lets
    // the next shot through.
    engine::Time::SetTimeScale(0.5f);
    world.Advance(0.6f);  // 0.3 s of game time
    r.shoot->Press();
    EXPECT_EQ(Count(trace, "shot"), 1);
    world.Advance(0.4f);
    r.shoot->Press();
    EXPECT_EQ(Count(trace, "shot"), 2);
}

TEST(PlayerHunter, NothingFiresWithTheRoleOrTheCombatOff) {
    for (bool roleOff : {true, false}) {
        TraceRecorder trace;
        TestWorld world;
        Rig r = world.Build([] { return MakeRig(); });
        world.Step();
        if (roleOff)
            r.hunter->SetRoleActive(false);
        else
            r.hunter->SetCombatEnabled(false);
        world.Step();
        // Calls Shoot directly, past the buttons, to show that the guard sits in the shot itself.
        // The mouse click below tries the other way in.
        r.hunter->Shoot();
        engine::Input::FeedMousePosition(Vector2(640, 360));
        engine::Input::FeedMouseButton(0, true);
        world.Step();
        EXPECT_EQ(Count(trace, "shot"), 0) << roleOff;
        // Interactable is checked only for combat off; with the role off the buttons are hidden
        // and the test makes no claim about it.
        if (!roleOff) {
            EXPECT_FALSE(r.shoot->interactable()) << "combat off";
        }
    }
}

TEST(PlayerHunter, OnAPhoneTheMouseNeverShootsAndOnADesktopAClickOverTheUiDoesNot) {
    struct Case {
        const char* what;
        bool mobile;
        Vector2 at;
        int shots;
    };
    for (Case c :
         {Case{"desktop, the 3D view", false, {640, 360}, 1}, Case{"phone, the 3D view", true, {640, 360}, 0},
          Case{"desktop, over a panel", false, {100, 600}, 0}}) {
        TraceRecorder trace;
        TestWorld world;
        // A setting shared by the whole process, so it is made before Build and is already in
        // force when the hunter is created.
        engine::Application::SetMobilePlatform(c.mobile);
        world.Build([] {
            Rig rig = MakeRig();
            auto* canvas = engine::GameObject::Find("Match Canvas")->transform();
            // The panel hangs from the canvas's upper left corner, 300 by 300, and covers the
            // click at (100, 600) but not the one at (640, 360).
            content::AddImage(content::UiObject("Panel", canvas, {0, 1}, {0, 0}, {300, 300})->gameObject(),
                              engine::Color::white());
            return rig;
        });
        world.Step();
        engine::Input::FeedMousePosition(c.at);
        engine::Input::FeedMouseButton(0, true);
        world.Step();
        engine::Input::FeedMouseButton(0, false);
        world.Step();
        EXPECT_EQ(Count(trace, "shot"), c.shots) << c.what;
        // Put back so that the next case and later tests start as a desktop. The checks above are
        // EXPECTs, which don't leave the function, so this line is reached even when they fail.
        engine::Application::SetMobilePlatform(false);
    }
}

TEST(PlayerHunter, TheAimEventNamesTheHiderTheRayMetFirst) {
    TraceRecorder trace;
    TestWorld world;
    Rig r = world.Build([] {
        Rig rig = MakeRig();
        auto* hider = content::MakeHumanoid("Hider Stand", nullptr, engine::Color::white(), {});
        // The hider stands on the first camera's line, at the same x. The second camera at x = 3
        // looks past it to the wall, whose near face is at 19.5.
        hider->transform()->SetPosition(Vector3(-0.12f, 0, 6));
        hider->AddComponent<HiderTarget>();
        character_fixtures::Block("Wall", Vector3(0, 1.5f, 20), Vector3(20, 6, 1));
        return rig;
    });
    PlaceCamera(r, Vector3(-0.12f, 1.3f, 0.1f), Vector3::forward());
    world.Step();
    r.shoot->Press();
    // Long enough to end the cooldown and for the first shot to reach the hider: at speed 40 it
    // can cover 20 m, and the hider is about 6 m away.
    world.Advance(0.5f);
    PlaceCamera(r, Vector3(3, 1.3f, 0.1f), Vector3::forward());
    world.Step();
    r.shoot->Press();
    auto aims = trace.Events("aim");
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(aims.size(), 2u);
    EXPECT_EQ(aims[0]["hider"], "Hider Stand");
    EXPECT_LT(aims[0]["at"][2].get<double>(), 6.5);
    EXPECT_EQ(aims[1]["hider"], "");
    // Compares exactly, which relies on the event holding rounded numbers: 1.3f widened to double
    // would not equal 1.3.
    EXPECT_EQ(aims[1]["at"], nlohmann::json::array({3.0, 1.3, 19.5}));
    world.Advance(0.5f);
    EXPECT_EQ(Count(trace, "caught"), 1) << "the first shot caught it";
}

TEST(PlayerHunter, TheIkPassPosesBothArmsAroundTheAimAndWeighsNothingWithoutTheRole) {
    TestWorld world;
    Rig r = world.Build([] {
        Rig rig = MakeRig();
        character_fixtures::Block("Wall", Vector3(0, 1.5f, 30), Vector3(40, 10, 1));
        return rig;
    });
    world.Step(2);
    auto* animator = r.go->GetComponent<engine::Animator>();
    using B = engine::HumanBodyBones;
    // The targets are offsets from the shoulder joints in units of arm length, so they fit a body
    // of another size. Bending the arm doesn't move these two bones.
    const Vector3 rs = animator->GetBoneTransform(B::RightUpperArm)->position();
    const Vector3 ls = animator->GetBoneTransform(B::LeftUpperArm)->position();
    const float R = r.hunter->RightArmLength();
    const float L = r.hunter->LeftArmLength();
    // The camera looks straight along +z at the wall, level: d = +z, camera up = +y, camera right
    // = +x, and the body faces +z too.
    ExpectNear(r.camera->transform()->forward(), Vector3::forward(), 1e-4f, "the camera's forward");
    // Establishes the axes the expected offsets are written in. If this fails, the failures after
    // it say nothing about the pose.
    struct Expect {
        const char* what;
        Vector3 actual, expected;
    };
    // The right hand's offset has length of about 0.902 R and the left's about 0.864 L. Both are
    // shorter than the arm, so the targets can be reached with the elbows slightly bent, each
    // towards its hint.
    for (const Expect& e : {Expect{"right hand", animator->GetIKPosition(Goal::RightHand),
                                   rs + Vector3(0, -0.06f * R, 0.9f * R)},
                            Expect{"left hand", animator->GetIKPosition(Goal::LeftHand),
                                   ls + Vector3(0, -0.86f * L, 0.08f * L)},
                            Expect{"right elbow", animator->GetIKHintPosition(Hint::RightElbow),
                                   rs + Vector3(0.42f * R, -0.18f * R, 0.32f * R)},
                            Expect{"left elbow", animator->GetIKHintPosition(Hint::LeftElbow),
                                   ls + Vector3(-0.08f * L, -0.45f * L, -0.16f * L)}})
        ExpectNear(e.actual, e.expected, 2e-3f, e.what);
    // Checks only where the hand points; a roll around that axis would go unnoticed.
    const Vector3 handForward = animator->GetIKRotation(Goal::RightHand) * Vector3::forward();
    ExpectNear(handForward, Vector3::forward(), 1e-3f, "the right hand looks along the aim");

    struct Weights {
        float rightPos, rightRot, leftPos, leftRot, rightElbow, leftElbow;
    };
    // Read afresh after a step, since the weights are written in the IK pass and a copy taken
    // earlier would be stale.
    auto read = [&] {
        return Weights{animator->GetIKPositionWeight(Goal::RightHand),
                       animator->GetIKRotationWeight(Goal::RightHand),
                       animator->GetIKPositionWeight(Goal::LeftHand),
                       animator->GetIKRotationWeight(Goal::LeftHand),
                       animator->GetIKHintPositionWeight(Hint::RightElbow),
                       animator->GetIKHintPositionWeight(Hint::LeftElbow)};
    };
    // The first round repeats a role the hunter already has, which must leave full weights. The
    // second must write zeros, or the arms would stay frozen in the last aim pose.
    for (bool role : {true, false}) {
        r.hunter->SetRoleActive(role);
        world.Step();
        const float w = role ? 1.0f : 0.0f;
        Weights got = read();
        EXPECT_FLOAT_EQ(got.rightPos, w) << role;
        EXPECT_FLOAT_EQ(got.rightRot, w) << role;
        EXPECT_FLOAT_EQ(got.leftPos, w) << role;
        // Zero in both rounds: the left hand is placed by IK, but its rotation is left to the
        // animation.
        EXPECT_FLOAT_EQ(got.leftRot, 0.0f) << role;
        EXPECT_FLOAT_EQ(got.rightElbow, 0.8f * w) << role;
        // The left elbow is pulled more weakly than the right: 0.8 times 0.65 is 0.52 with the
        // role on.
        EXPECT_FLOAT_EQ(got.leftElbow, 0.8f * 0.65f * w) << role;
    }
}
