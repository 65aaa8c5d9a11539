/*
 * Builds the match scene in code: arena and navigation mesh, camera and sounds, the line-up
 * figures, the hiders and hunters, and the interface on canvases at orders -1, 0 and 10. The
 * helpers create objects and hand back the pointers that later steps need, while
 * BuildGamePlayScene calls them in order and fills in the components. An object therefore has to
 * exist before the component that points to it is wired. What isn't handed over by pointer can be
 * told apart by name, often one from GameplayNames, so names and parents matter as much as
 * components.
 */
#include "content/gameplay/GamePlayScene.h"

#include "content/gameplay/HunterAiFigure.h"

#include <memory>
#include <string>

#include "content/arena/Arena.h"
#include "content/audio/SoundBank.h"
#include "content/boot/AdsObjects.h"
#include "content/characters/Humanoid.h"
#include "content/characters/HumanoidClips.h"
#include "content/gameplay/RateUsPanel.h"
#include "content/kit/UiKit.h"
#include "content/pictures/Pictures.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/touch/Joystick.h"
#include "engine/ui/touch/LookTrackpad.h"
#include "engine/ui/touch/VirtualButton.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/ads/AdsHelper.h"
#include "game/ads/CommercialBreak.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterBrain.h"
#include "game/ai/HunterSpectateController.h"
#include "game/ai/PlayerHunterController.h"
#include "game/character/CameraRefrences.h"
#include "game/character/PlayerPoseController.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/WallClimbController.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GameplayNames.h"
#include "game/flow/GameplaySequenceController.h"
#include "game/flow/HUDManager.h"
#include "game/frontend/ReviewManagerScript.h"
#include "game/painting/HexaSetter.h"
#include "game/painting/SelfPaintingController.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Slightly see-through, so the match still shows behind the header, the cards and the menus that
// use it.
const Color kPanel(0.08f, 0.1f, 0.16f, 0.85f);
const Color kAccent(0.95f, 0.62f, 0.15f, 1);
const Color kBlue(0.2f, 0.45f, 0.9f, 1);
// Opaque: the paint panel lies over the match buttons along the right edge.
const Color kPaintPanel(0.08f, 0.1f, 0.16f, 1);

// A roster figure: a humanoid with its animator and a name label floating above its head.
GameObject* Figure(const std::string& name, Transform* parent, Vector3 localPosition,
                   const std::string& label, Color colour, bool ragdoll = false) {
    // Only the ragdoll choice departs from the default options. The three AI hiders ask for it;
    // the figures in the lobby and decision line-ups do without.
    HumanoidOptions options;
    options.ragdoll = ragdoll;
    auto* go = MakeHumanoid(name, parent, colour, options);
    go->transform()->SetLocalPosition(localPosition);
    // The label is laid out as a 200 by 40 rectangle and then scaled by 0.01, so in the world it
    // measures 2 by 0.4 units. The local position is set afterwards because the parent is a figure
    // and not a canvas: it puts the label 2.3 units above the figure's origin.
    auto* tag = UiObject("Name Label", go->transform(), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(200, 40));
    tag->SetLocalPosition(Vector3(0, 2.3f, 0));
    tag->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    AddRichText(tag->gameObject(), label, 32, Color::white());
    return go;
}

// Makes a one-shot effect of 0.3 seconds and leaves its object inactive. Nothing shows until the
// object, or a copy of it, is activated, and since playOnAwake is off the particle system has to
// be played explicitly as well.
GameObject* EffectTemplate(const std::string& name, Color color) {
    auto* go = GameObject::Create(name);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.loop = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 0.3f;
    ps->main.startColor = color;
    go->SetActive(false);
    return go;
}

// Builds the countdown line and a row of four avatar cards under one stretched root, so the whole
// lobby interface can be switched by that root.
void BuildLobbyUi(Transform* canvas) {
    auto* lobby = Stretched(GameplayNames::kLobbyUi, canvas);
    auto* title =
        UiObject(GameplayNames::kLobbyTimeLeft, lobby, Vector2(0.5f, 1), Vector2(0, -40), Vector2(600, 60));
    AddText(title->gameObject(), "Starting in 12s", 40, Color::white());
    auto* avatars =
        UiObject(GameplayNames::kPlayerAvatars, lobby, Vector2(0.5f, 1), Vector2(0, -110), Vector2(760, 170));
    auto* layout = avatars->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // The layout group places the cards, which is why they're created at position zero. Four cards
    // of 170 with three gaps of 20 take 740 of the row's 760, so a fifth card or a wider gap needs
    // a wider row.
    layout->spacing = 20;
    const char* cardNames[4] = {"Player Card", "Card Hands", "Card Sit", "Card Stand"};
    for (int i = 0; i < 4; ++i) {
        auto* card = UiObject(cardNames[i], avatars, Vector2(0, 0.5f), Vector2(0, 0), Vector2(170, 170));
        AddImage(card->gameObject(), kPanel);
        auto* avatar =
            UiObject(GameplayNames::kAvatar, card, Vector2(0.5f, 0.5f), Vector2(0, 10), Vector2(120, 120));
        // Sprite i belongs to card i, with the player first and then the Hands, Sit and Stand
        // slots. The list must hold at least four sprites. The sequence controller is given the
        // same list, so its order has to stay the same in both places.
        AddImage(avatar->gameObject(), Color::white(), AvatarSprites()[static_cast<size_t>(i)]);
    }
}

// Places the hunter's portrait at the left, the timer in the middle and the hider row at the right
// of one bar.
void BuildHeader(Transform* canvas) {
    auto* header =
        UiObject(GameplayNames::kHeader, canvas, Vector2(0.5f, 1), Vector2(0, -10), Vector2(900, 120));
    AddImage(header->gameObject(), kPanel);
    auto* timer =
        UiObject(GameplayNames::kTimerText, header, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(260, 60));
    AddText(timer->gameObject(), "02:00", 36, Color::white());
    auto* hunter =
        UiObject(GameplayNames::kHunterTarget, header, Vector2(0, 0.5f), Vector2(20, 0), Vector2(90, 90));
    AddImage(hunter->gameObject(), Color::white());
    auto* hunterName = UiObject("Hunter Name", hunter, Vector2(0.5f, 0), Vector2(0, -18), Vector2(160, 24));
    AddText(hunterName->gameObject(), "Hunter", 18, kAccent);
    auto* bg =
        UiObject(GameplayNames::kHiderBg, header, Vector2(1, 0.5f), Vector2(-20, 0), Vector2(330, 100));
    auto* layout = bg->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // The row is 330 wide, enough for three cards of 90 with gaps of 10, which take 290.
    layout->spacing = 10;
    auto* card = UiObject(GameplayNames::kHiderCard, bg, Vector2(0, 0.5f), Vector2(0, 0), Vector2(90, 90));
    AddImage(card->gameObject(), Color::white());
    auto* cardName = UiObject("Hider Name", card, Vector2(0.5f, 0), Vector2(0, -18), Vector2(120, 24));
    AddText(cardName->gameObject(), "Hider", 18, Color::white());
    // The one card made here starts inactive, so the hider row looks empty until a card is
    // activated in it.
    card->gameObject()->SetActive(false);
}

// Carries the two buttons that components elsewhere take by pointer: emotes goes to the pose
// controller and paint to the painting controller. The other match buttons aren't returned and are
// known by their names under the canvas.
struct MatchButtons {
    engine::Button* emotes = nullptr;
    engine::Button* paint = nullptr;
};

// Creation order is drawing order on a canvas, so what is made further down here lies over what is
// made above it. Offsets are measured from the anchor: with (1, 0), the bottom right corner, a
// negative x moves a button inwards.
MatchButtons BuildMatchButtons(Transform* canvas) {
    MatchButtons buttons;
    buttons.paint = MakeButton(GameplayNames::kPaintButton, canvas, Vector2(1, 0), Vector2(-40, 200),
                               Vector2(140, 70), "Paint", kBlue);
    buttons.emotes = MakeButton(GameplayNames::kEmotesButton, canvas, Vector2(1, 0), Vector2(-40, 290),
                                Vector2(140, 70), "Poses", kBlue);
    MakeButton(GameplayNames::kShootButton, canvas, Vector2(1, 0), Vector2(-40, 60), Vector2(130, 130),
               "Shoot", kAccent);
    // This second shoot button is anchored to the bottom left corner, so there is one towards each
    // side of the screen.
    MakeButton(GameplayNames::kShootButtonRight, canvas, Vector2(0, 0), Vector2(300, 60), Vector2(110, 110),
               "Shoot", kAccent);
    auto* cursor =
        UiObject(GameplayNames::kShootCursor, canvas, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(36, 36));
    // The crosshair sits in the middle of the view, so it must not be a raycast target: it would
    // swallow the clicks aimed at what lies behind it.
    AddImage(cursor->gameObject(), Color::white(), CircleSprite("Crosshair", Color(1, 1, 1, 0.8f), 32))
        ->raycastTarget = false;
    MakeButton(GameplayNames::kHintButton, canvas, Vector2(0, 1), Vector2(20, -150), Vector2(150, 60), "Hint",
               kAccent);
    // A centred area of 1100 by 560 that has no image and so draws nothing itself. The arrow is
    // its child, so the arrow's position is relative to this area and not to the whole canvas.
    auto* limit = UiObject(GameplayNames::kIndicatorLimit, canvas, Vector2(0.5f, 0.5f), Vector2(0, 0),
                           Vector2(1100, 560));
    auto* arrow =
        UiObject(GameplayNames::kHiderIndicator, limit, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(64, 48));
    // A rectangle turns about its pivot, so the centred pivot lets the arrow rotate in place
    // instead of swinging around an edge.
    arrow->SetPivot(Vector2(0.5f, 0.5f));
    AddImage(arrow->gameObject(), Color::white(), ArrowSprite())->raycastTarget = false;
    MakeButton(GameplayNames::kSpectateButton, canvas, Vector2(0.5f, 0), Vector2(0, 40), Vector2(200, 60),
               "Spectate", kBlue);
    auto* overlay = Stretched(GameplayNames::kOverlayImage, canvas);
    // The overlay darkens the whole canvas below it by 40 percent. It covers the buttons made
    // before it, so it has to let raycasts through or none of them could be pressed.
    AddImage(overlay->gameObject(), Color(0, 0, 0, 0.4f))->raycastTarget = false;
    return buttons;
}

// A scroll bar: a track with a handle covering `handleSize` of it.
engine::Scrollbar* MakeScrollbar(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                                 Vector2 size, engine::Scrollbar::Direction direction, float value) {
    // Builds the track first, then a handle as its child, and links the two through the Scrollbar
    // component on the track.
    auto* track = UiObject(name, parent, anchor, position, size);
    AddImage(track->gameObject(), Color(0.32f, 0.35f, 0.42f, 1));
    auto* bar = track->gameObject()->AddComponent<engine::Scrollbar>();
    auto* handle = UiObject("Handle", track, Vector2(0, 0), Vector2(0, 0), Vector2(0, 0));
    AddImage(handle->gameObject(), kAccent);
    const bool vertical = direction == engine::Scrollbar::Direction::BottomToTop ||
                          direction == engine::Scrollbar::Direction::TopToBottom;
    // The handle has no size of its own, so its anchors give it one. A vertical bar spans x from 0
    // to 1 and a horizontal one y from 0 to 1, which fills the track's thickness. Along the track
    // both anchors start at 0, and the extent there follows from the size and value set below.
    handle->SetAnchors(Vector2(0, 0), vertical ? Vector2(1, 0) : Vector2(0, 1));
    bar->handleRect = handle;
    bar->direction = direction;
    bar->targetGraphic = handle->gameObject()->GetComponent<engine::Image>();
    // The handle covers a fifth of the track on any bar made here; no parameter changes that.
    bar->SetSize(0.2f);
    // Sets the starting value without raising the change event, so building the interface can't be
    // taken for a player's drag.
    bar->SetValueWithoutNotify(value);
    return bar;
}

// Non-owning pointers to the paint controls, which BuildGamePlayScene copies one by one into
// SelfPaintingController. The brush is the exception in the hierarchy: it is a child of the canvas
// and not of root, so switching root on or off doesn't affect it.
struct PaintUi {
    GameObject* root = nullptr;  // "Paint Stuff"
    engine::RectTransform* panel = nullptr;
    engine::Button* picker = nullptr;
    engine::Image* pickerIcon = nullptr;
    engine::Image* swatch = nullptr;
    engine::Text* hexLabel = nullptr;
    engine::Scrollbar* brushSize = nullptr;
    engine::Button* exit = nullptr;
    engine::Scrollbar* zoom = nullptr;
    engine::Image* brush = nullptr;
};

// Paint mode's controls, along the right edge so that the arena and the character keep the left
// and the centre of the screen. They are drawn over the match buttons there, and every one of
// them takes its click. The brush cursor comes last, over everything.
PaintUi BuildPaintUi(Transform* canvas) {
    PaintUi ui;
    auto* root = Stretched(GameplayNames::kPaintStuff, canvas);
    ui.root = root->gameObject();
    // The panel's right edge is 70 from the screen's. The zoom bar beside it starts 15 from the
    // edge and is 46 wide, so it ends at 61 and leaves a gap of 9. Widening the bar means moving
    // the panel too.
    ui.panel = UiObject("Paint Panel", root, Vector2(1, 1), Vector2(-70, -140), Vector2(190, 420));
    AddImage(ui.panel->gameObject(), kPaintPanel);
    // Inside the panel the controls are stacked from the top: picker 15 to 79, swatch 95 to 151,
    // caption 165 to 195, size bar 200 to 236. The exit button is anchored to the bottom edge
    // instead, so a change of the panel's height moves it alone.
    ui.picker = MakeButton("Color Picker Button", ui.panel, Vector2(0.5f, 1), Vector2(0, -15),
                           Vector2(160, 64), "", Color::white());
    auto* icon =
        UiObject("Picker Icon", ui.picker->transform(), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(40, 40));
    ui.pickerIcon = AddImage(icon->gameObject(), Color(0.1f, 0.1f, 0.12f, 1),
                             CircleSprite("Picker Icon", Color::white()));
    // The icon covers the middle of the picker button, so it lets raycasts through to the button's
    // own image.
    ui.pickerIcon->raycastTarget = false;
    auto* swatch = UiObject("Picked Color", ui.panel, Vector2(0.5f, 1), Vector2(0, -95), Vector2(160, 56));
    ui.swatch = AddImage(swatch->gameObject(), Color::white());
    auto* label = UiObject("Hex Color Text", swatch, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(150, 40));
    ui.hexLabel = AddText(label->gameObject(), "#FFFFFF", 24, Color::black());
    auto* sizeCaption =
        UiObject("Brush Size Text", ui.panel, Vector2(0.5f, 1), Vector2(0, -165), Vector2(160, 30));
    AddText(sizeCaption->gameObject(), "Brush", 20, Color::white())->raycastTarget = false;
    ui.brushSize = MakeScrollbar("Brush Size Bar", ui.panel, Vector2(0.5f, 1), Vector2(0, -200),
                                 Vector2(160, 36), engine::Scrollbar::Direction::LeftToRight, 0.5f);
    ui.exit = MakeButton("Exit Paint Button", ui.panel, Vector2(0.5f, 0), Vector2(0, 15), Vector2(160, 64),
                         "Done", kBlue);
    ui.zoom = MakeScrollbar("Camera Zoom Bar", root, Vector2(1, 1), Vector2(-15, -140), Vector2(46, 420),
                            engine::Scrollbar::Direction::BottomToTop, 0.5f);
    // Switching off the root hides the panel and the zoom bar together, and both keep their own
    // active state for when the root comes back.
    root->gameObject()->SetActive(false);
    auto* brush = UiObject("Brush Cursor", canvas, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(84, 84));
    ui.brush =
        AddImage(brush->gameObject(), Color::white(), CircleSprite("Brush Cursor", Color(1, 1, 1, 0.9f)));
    ui.brush->raycastTarget = false;
    return ui;
}

// Pointers for PlayerPoseController. BuildHiderButtons fills all but emotes, which stays null
// until BuildGamePlayScene copies it over from MatchButtons; this has to happen before
// BuildPlayerHider reads the struct.
struct HiderButtons {
    engine::Button* emotes = nullptr;
    GameObject* posesMenu = nullptr;
    engine::Button* idle = nullptr;
    engine::Button* tPose = nullptr;
    engine::Button* handsUp = nullptr;
    engine::Button* sitDown = nullptr;
};

// The climbing buttons (hidden until a wall is in reach) and the pose menu (hidden until the
// emotes button opens it).
HiderButtons BuildHiderButtons(Transform* canvas) {
    // Neither climbing button is part of the returned struct, so these name strings are what other
    // code can find them by. Both start inactive, and a search for them has to take inactive
    // objects into account.
    MakeButton("Go Up button", canvas, Vector2(1, 0.5f), Vector2(-460, 40), Vector2(130, 70), "Up", kAccent)
        ->gameObject()
        ->SetActive(false);
    MakeButton("Go Down button", canvas, Vector2(1, 0.5f), Vector2(-460, -50), Vector2(130, 70), "Down",
               kAccent)
        ->gameObject()
        ->SetActive(false);
    HiderButtons buttons;
    // The menu opens beside the emotes button at the same height of 290. Its right edge is 200
    // from the screen's and the button's left edge is 40 + 140 = 180 from it, which leaves 20
    // between them.
    auto* menu = UiObject("Poses Menu", canvas, Vector2(1, 0), Vector2(-200, 290), Vector2(200, 300));
    AddImage(menu->gameObject(), kPanel);
    buttons.posesMenu = menu->gameObject();
    // The four buttons are 60 high and follow each other in steps of 72, at 10, 82, 154 and 226.
    // The last one ends at 286 in a menu 300 high, so another pose needs a taller menu.
    buttons.idle =
        MakeButton("Idle Button", menu, Vector2(0.5f, 1), Vector2(0, -10), Vector2(180, 60), "Idle", kBlue);
    buttons.tPose = MakeButton("T-Pose Button", menu, Vector2(0.5f, 1), Vector2(0, -82), Vector2(180, 60),
                               "T-Pose", kBlue);
    buttons.handsUp = MakeButton("Hands Up Button", menu, Vector2(0.5f, 1), Vector2(0, -154),
                                 Vector2(180, 60), "Hands Up", kBlue);
    buttons.sitDown = MakeButton("Sit Down Button", menu, Vector2(0.5f, 1), Vector2(0, -226),
                                 Vector2(180, 60), "Sit Down", kBlue);
    menu->gameObject()->SetActive(false);
    return buttons;
}

void BuildEndGame(Transform* canvas) {
    auto* panel =
        UiObject(GameplayNames::kEndGame, canvas, Vector2(0.5f, 0.5f), Vector2(0, -120), Vector2(520, 200));
    AddImage(panel->gameObject(), kPanel);
    auto* caption = UiObject("Caught Text", panel, Vector2(0.5f, 1), Vector2(0, -20), Vector2(480, 50));
    AddText(caption->gameObject(), "You were caught!", 30, Color::white());
    // The constant kEndGame is both the panel's object name and this button's caption, so changing
    // its text changes what the player reads as well as what a search by name finds.
    MakeButton("End Match Button", panel, Vector2(0.5f, 0), Vector2(0, 30), Vector2(240, 70),
               GameplayNames::kEndGame, kAccent);
}

// Covers the canvas with a nearly opaque screen for the result, the avatars and the two ways out.
// The transform is returned because BuildHud, which runs later, attaches the click handlers.
Transform* BuildFinalScreen(Transform* canvas) {
    auto* final = Stretched(GameplayNames::kFinalScreen, canvas);
    AddImage(final->gameObject(), Color(0.05f, 0.07f, 0.12f, 0.95f));
    final->gameObject()->AddComponent<ReviewManagerScript>();
    auto* result =
        UiObject(GameplayNames::kResultText, final, Vector2(0.5f, 1), Vector2(0, -80), Vector2(800, 90));
    // The result and the avatar name start as empty strings, so they show nothing until text is
    // written into them.
    AddRichText(result->gameObject(), "", 64, kAccent);
    auto* holder =
        UiObject(GameplayNames::kAvatarHolder, final, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(700, 220));
    auto* layout = holder->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 30;
    auto* card =
        UiObject(GameplayNames::kFinalAvatar, holder, Vector2(0, 0.5f), Vector2(0, 0), Vector2(180, 180));
    AddImage(card->gameObject(), Color::white());
    auto* name =
        UiObject(GameplayNames::kAvatarName, card, Vector2(0.5f, 0), Vector2(0, -30), Vector2(220, 40));
    AddRichText(name->gameObject(), "", 28, Color::white());
    // This button and the next get their click handlers in BuildHud, which looks them up by name
    // directly under this screen. Renaming one or moving it into a group would leave it without a
    // handler, with no error. At 240 wide and centred on -140 and 140, they stand 40 apart.
    MakeButton(GameplayNames::kRestartButton, final, Vector2(0.5f, 0), Vector2(-140, 60), Vector2(240, 80),
               "Play Again", kAccent);
    MakeButton(GameplayNames::kHomeButton, final, Vector2(0.5f, 0), Vector2(140, 60), Vector2(240, 80),
               "Home", kBlue);
    BuildRateUsPanel(final);
    return final;
}

// An on-screen control of the touch-controls kit that reads as a named button or a key.
engine::VirtualButton* KitButton(const std::string& name, Transform* panel, Vector2 position,
                                 const std::string& caption, const std::string& buttonName,
                                 engine::KeyCode key) {
    // The button's rectangle carries the image that takes the touch and the VirtualButton that
    // reports it; the caption is stretched over it and ignores raycasts so it doesn't get in the
    // way.
    auto* rect = UiObject(name, panel, Vector2(1, 0), position, Vector2(110, 110));
    AddImage(rect->gameObject(), kBlue);
    auto* label = Stretched("Text", rect);
    AddText(label->gameObject(), caption, 22, Color::white())->raycastTarget = false;
    auto* button = rect->gameObject()->AddComponent<engine::VirtualButton>();
    // The control can stand for a named button, a key or both. Jump passes KeyCode::None and so
    // works by name alone, while Run, Crouch and Crawl give a key too.
    button->buttonName = buttonName;
    button->key = key;
    return button;
}

// The match's menu and the ad break, on a canvas of their own above the match (its fade included)
// and the touch controls, so that the pause button takes clicks in every phase. The break's panel
// lies under the pause button and the pause panel over everything, so that the game can be paused
// during a break.
void BuildHud(Transform* finalScreen) {
    auto* canvas = MakeCanvas(GameplayNames::kHudCanvas, 10);
    Transform* c = canvas->transform();
    auto* label =
        UiObject(GameplayNames::kAdBreakText, c, Vector2(1, 1), Vector2(-20, -140), Vector2(240, 44));
    auto* adText = AddRichText(label->gameObject(), "", 28, Color::white());
    adText->raycastTarget = false;

    auto* breakPanel = Stretched(GameplayNames::kAdBreakPanel, c);
    AddImage(breakPanel->gameObject(), Color(0, 0, 0, 0.75f));
    auto* caption =
        UiObject("Ad Break Caption", breakPanel, Vector2(0.5f, 0.5f), Vector2(0, 70), Vector2(700, 70));
    AddText(caption->gameObject(), "Time for a short ad break", 40, Color::white());
    auto* breakButton = MakeButton(GameplayNames::kAdBreakButton, breakPanel, Vector2(0.5f, 0.5f),
                                   Vector2(0, -40), Vector2(300, 80), "Continue", kAccent);

    auto* pauseButton = MakeButton(GameplayNames::kPauseButton, c, Vector2(0, 1), Vector2(20, -70),
                                   Vector2(70, 70), "II", kPanel);
    auto* pausePanel =
        UiObject(GameplayNames::kPausePanel, c, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(520, 400));
    AddImage(pausePanel->gameObject(), kPanel);
    auto* title = UiObject("Pause Title", pausePanel, Vector2(0.5f, 1), Vector2(0, -20), Vector2(480, 60));
    AddText(title->gameObject(), "Paused", 44, Color::white());
    auto* resume = MakeButton(GameplayNames::kResumeButton, pausePanel, Vector2(0.5f, 0.5f), Vector2(0, 40),
                              Vector2(300, 70), "Resume", kAccent);
    auto* restart = MakeButton(GameplayNames::kPauseRestartButton, pausePanel, Vector2(0.5f, 0.5f),
                               Vector2(0, -45), Vector2(300, 70), "Restart", kBlue);
    auto* home = MakeButton(GameplayNames::kPauseHomeButton, pausePanel, Vector2(0.5f, 0.5f),
                            Vector2(0, -130), Vector2(300, 70), "Home", kBlue);

    // Both components go on the canvas object, which isn't switched off with the panels they
    // control. The pause and break panels are still active when they're handed over here.
    auto* hud = canvas->gameObject()->AddComponent<HUDManager>();
    hud->pauseButton = pauseButton;
    hud->resumeButton = resume;
    hud->pausePanel = pausePanel->gameObject();
    // Pause and resume are passed as pointers, but restart and home get their listeners here. The
    // pause panel and the final screen share the same two HUDManager methods, so a change to
    // either method affects both places.
    restart->onClick.AddPersistentListener(hud, &HUDManager::RestartGame);
    home->onClick.AddPersistentListener(hud, &HUDManager::LoadHomeScene);
    // The lookup may return null, in which case the button is skipped and the rest of the menu
    // still gets built.
    if (Transform* again = finalScreen->Find(GameplayNames::kRestartButton))
        again->GetComponent<engine::Button>()->onClick.AddPersistentListener(hud, &HUDManager::RestartGame);
    if (Transform* leave = finalScreen->Find(GameplayNames::kHomeButton))
        leave->GetComponent<engine::Button>()->onClick.AddPersistentListener(hud, &HUDManager::LoadHomeScene);

    auto* adBreak = canvas->gameObject()->AddComponent<CommercialBreak>();
    adBreak->adText = adText;
    adBreak->iLikeAdsPanel = breakPanel->gameObject();
    adBreak->iLikeAdsButton = breakButton;
}

struct TouchControls {
    engine::LookTrackpad* lookTrackpad = nullptr;
    GameObject* movementControls = nullptr;
};

// The kit's controls on a canvas below the match canvas, so that the match's buttons drawn over
// the trackpad keep their clicks.
TouchControls BuildTouchControls() {
    auto* canvas = MakeCanvas("Controls Canvas", -1);
    // The panel's name comes from VirtualInput itself, so code that looks the panel up by that
    // constant finds this one. A name typed here by hand could drift away from it.
    auto* panel = Stretched(engine::VirtualInput::kPanelName, canvas->transform());
    // The right half of the screen but for a strip by the centre, so that a click on the crosshair
    // reaches the view behind it.
    auto* pad = UiObject("Look Trackpad", panel, Vector2(1, 0.5f), Vector2(0, 0), Vector2(580, 720));
    // Fully transparent but still an image: the trackpad needs a graphic as raycast target to
    // receive drags, so the image can't be removed just because it is invisible.
    AddImage(pad->gameObject(), Color(1, 1, 1, 0.0f));
    TouchControls controls;
    controls.lookTrackpad = pad->gameObject()->AddComponent<engine::LookTrackpad>();
    // Paint mode hides these and keeps the trackpad; the match hiding the whole panel still wins.
    auto* movement = Stretched("Movement Controls", panel);
    controls.movementControls = movement->gameObject();
    auto* stick = UiObject("Joystick", movement, Vector2(0, 0), Vector2(60, 60), Vector2(240, 240));
    AddImage(stick->gameObject(), Color(1, 1, 1, 0.25f), CircleSprite("Joystick Base", Color(1, 1, 1, 0.4f)));
    stick->gameObject()->AddComponent<engine::Joystick>();
    // These buttons lie between 200 and 440 from the right edge, inside the trackpad's 580. They
    // take their touches because their parent is created after the trackpad and so lies over it.
    // Steps of 130 both ways with a size of 110 leave gaps of 20.
    KitButton("Jump Button", movement, Vector2(-200, 60), "Jump", "Jump", engine::KeyCode::None);
    KitButton("Run Button", movement, Vector2(-330, 60), "Run", "Run", engine::KeyCode::LeftShift);
    KitButton("Crouch Button", movement, Vector2(-200, 190), "Crouch", "Crouch", engine::KeyCode::C);
    KitButton("Crawl Button", movement, Vector2(-330, 190), "Crawl", "Crawl", engine::KeyCode::Z);
    return controls;
}

// The player hunter: a humanoid with the camera's target and pivot on its body.
GameObject* PlayableCharacter(const std::string& name, Vector3 position, Color colour, bool gun) {
    // Builds the figure at the scene's root, since no parent is passed, and sets its position in
    // world space.
    HumanoidOptions options;
    options.gun = gun;
    auto* go = MakeHumanoid(name, nullptr, colour, options);
    go->transform()->SetPosition(position);
    auto* target = GameObject::Create("Camera Target", go->transform());
    target->transform()->SetLocalPosition(Vector3(0, 1.6f, 0));
    auto* pivot = GameObject::Create("Camera Pivot", go->transform());
    pivot->transform()->SetLocalPosition(Vector3(0, 1.4f, 0));
    // Both points are children of the figure, so they move and turn with the body, at 1.6 and 1.4
    // above its origin. The player's hider is set up differently, with a pivot that isn't attached
    // to it.
    auto* refs = go->AddComponent<CameraRefrences>();
    refs->cameraTarget = target->transform();
    refs->cameraPivot = pivot->transform();
    return go;
}

// The player's hunter: the same locomotion as the player hider's, looking in first person from
// eye height (the camera target, on which the first-person pivot sits).
GameObject* BuildPlayerHunter(Color colour) {
    auto* go = PlayableCharacter(GameplayNames::kPlayerHunter, kPlayerHunterSpawn, colour, true);
    auto* mover = go->AddComponent<engine::CharacterController>();
    // Height and centre belong together: 0.9 minus half of 1.8 is 0, so the capsule's bottom sits
    // at the figure's origin, at its feet. Changing only one would sink the figure into the floor
    // or lift it off.
    mover->SetHeight(1.8f);
    mover->SetRadius(0.3f);
    mover->SetCenter(Vector3(0, 0.9f, 0));
    mover->SetSkinWidth(0.04f);
    go->AddComponent<PlayerHunterController>();
    return go;
}

// The effect a caught hider plays, stopped until then; a child after the body, so that the body
// stays the hider's first renderer.
void AddDieParticle(GameObject* hider) {
    auto* go = GameObject::Create("Die Particle", hider->transform());
    go->transform()->SetLocalPosition(Vector3(0, 1, 0));
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // With loop off the effect ends after one run of 0.6 seconds, and with playOnAwake off it
    // stays quiet when the scene starts. Unlike the hunter's effect objects, this one stays
    // active, so playing it is enough.
    ps->main.loop = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 0.6f;
    ps->main.startColor = Color::white();
}

// The player's hider: locomotion, climbing, the pose menu and a catchable body. The camera
// follows its feet through a pivot of its own: the camera writes the pivot's world pose with a
// spring, and a pivot the body carried would overshoot and swing when the body turns.
GameObject* BuildPlayerHider(Color colour, const HiderButtons& buttons, SelfPaintingController* painting) {
    auto* go = MakeHumanoid(GameplayNames::kPlayerHider, nullptr, colour);
    go->transform()->SetPosition(kPlayerHiderSpawn);
    // The AI hiders are put on this layer too, so a single layer mask finds all four hiders.
    go->SetLayer(kHidersLayer);
    auto* mover = go->AddComponent<engine::CharacterController>();
    mover->SetHeight(1.8f);
    mover->SetRadius(0.3f);
    mover->SetCenter(Vector3(0, 0.9f, 0));
    // Thinner than the gap climbing keeps to a wall: a thicker skin would touch the wall while the
    // hider hangs still, which reads as ground and drops it.
    mover->SetSkinWidth(0.04f);
    go->AddComponent<ThirdPersonController>();
    auto* climbing = go->AddComponent<WallClimbController>();
    // The third-person camera collides with the same mask, so a surface that is to be climbed but
    // not stop the camera, or the reverse, would need a mask of its own.
    climbing->wallMask = kArenaSolidLayerMask;
    auto* poses = go->AddComponent<PlayerPoseController>();
    // One clip holds the poses and the three frame constants pick them out of it, so the clip and
    // the constants have to change together. Idle has a button but no frame.
    poses->poseClip = SharedHumanoidClips().poses;
    poses->tPoseFrame = kTPoseFrame;
    poses->handsUpFrame = kHandsUpFrame;
    poses->sitDownFrame = kSitPoseFrame;
    poses->emotesButton = buttons.emotes;
    poses->posesMenu = buttons.posesMenu;
    poses->idleButton = buttons.idle;
    poses->tPoseButton = buttons.tPose;
    poses->handsUpButton = buttons.handsUp;
    poses->sitDownButton = buttons.sitDown;
    // The sitting offset is applied to the model child and not to the root. The root carries the
    // CharacterController, so its capsule stays in place while the visible body shifts.
    poses->sitOffsetTarget = go->transform()->Find(kHumanoidModelName);
    AddDieParticle(go);
    auto* target = go->AddComponent<HiderTarget>();
    // Here the painting controller stands behind the hider's colour; the AI hiders set
    // solidColorController instead. Only the pointer is stored now, as the controller's own fields
    // are filled after this function returns.
    target->selfPaintingController = painting;

    // Created without a parent, the pivot is an object of its own at the scene's root. It neither
    // moves with the hider nor goes away with it, and it starts 1.5 above the spawn point.
    auto* pivot = GameObject::Create("Player Hider Camera Pivot");
    pivot->transform()->SetPosition(kPlayerHiderSpawn + Vector3(0, 1.5f, 0));
    auto* refs = go->AddComponent<CameraRefrences>();
    refs->cameraTarget = go->transform();
    refs->cameraPivot = pivot->transform();
    return go;
}

}  // namespace

// Only the floors and ramps are walked; the walls, parapets, pillars and props block, so no wall or
// prop top is walkable. The lobby set and the waiting room lie outside the arena and stay out of the
// bake (they would only widen its grid). The build bakes this mesh ahead into kArenaNavMeshFile.
void BuildArenaNavMesh(GameObject* arena) {
    Transform* root = arena->transform();
    // The groups are found by name under the arena's root. One that isn't there is skipped
    // silently, so renaming a group in the arena takes its geometry out of the bake without an
    // error.
    for (const char* walkable : {"Floors", "Ramps"}) {
        if (Transform* group = root->Find(walkable))
            group->gameObject()->AddComponent<engine::NavMeshSource>()->area = engine::NavMesh::WalkableArea;
    }
    // These groups are added as sources rather than left out, because geometry that isn't a source
    // would not block anything: the floor under a pillar would count as walkable.
    for (const char* blocking : {"Walls", "Pillars", "Props"}) {
        if (Transform* group = root->Find(blocking))
            group->gameObject()->AddComponent<engine::NavMeshSource>()->area =
                engine::NavMesh::NotWalkableArea;
    }
    auto* surface = GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>();
    // The radius matches the 0.3 of the player characters' capsules, and the height of 2 leaves
    // 0.2 of headroom over their 1.8. Since the mesh is baked ahead from these values, changing
    // one calls for a new bake.
    surface->agentRadius = 0.3f;
    surface->agentHeight = 2.0f;
    // Cells of 0.15 m (half the radius, so walls erode by the radius exactly) and regions merged up
    // to 50 m²: the same walkable floor in 286 polygons instead of 449 slivered ones (docs/navigation.md).
    surface->cellSize = 0.15f;
    // Separate patches of floor under 4 square metres are dropped; one of 1.5 by 2 metres, for
    // example, is 3 and doesn't make it into the mesh.
    surface->minRegionArea = 4.0f;
    surface->mergeRegionArea = 50.0f;
    surface->bakedMeshFile = kArenaNavMeshFile;
}

// The order follows the pointers: the camera, the controls and the canvas parts come first, then
// the components that refer to them, and the HUD last because it needs the final screen. The scene
// argument isn't used.
void BuildGamePlayScene(engine::Scene&) {
    BuildArenaNavMesh(BuildArena());
    auto* cameraObject = GameObject::Create(GameplayNames::kMainCamera);
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<engine::AudioListener>();
    auto* camera = cameraObject->AddComponent<ThirdPersonCamera>();
    camera->collisionMask = kArenaSolidLayerMask;

    auto* audio = GameObject::Create("Audio Manager");
    AssignSounds(*audio->AddComponent<AudioManager>());

    // The lobby set and the roster: the player's figure and the three AI slots ("Hands", "Sit"
    // and neither) in both sets, and the AI hiders that play those slots.
    const Color kPlayerColour(0.2f, 0.55f, 0.95f, 1);
    // A slot keeps its index throughout: 0 is red and Hands, 1 is green and Sit, 2 is yellow and
    // Stand. The line-ups and the hiders share these colours, so the same opponent can be
    // recognised in each of them.
    const Color kSlotColours[3] = {Color(0.9f, 0.35f, 0.3f, 1), Color(0.35f, 0.8f, 0.4f, 1),
                                   Color(0.95f, 0.8f, 0.25f, 1)};
    auto* lobby = GameObject::Create(GameplayNames::kLobbyCharacters);
    lobby->transform()->SetPosition(kLobbyLineupPosition);
    // The whole row turns with its parent. The figures stand at -3, -1, 1 and 3 along the parent's
    // x axis, 2 apart and centred on its position.
    lobby->transform()->SetRotation(engine::Quaternion::Euler(0, kLobbyLineupYaw, 0));
    Figure("Robot Hands", lobby->transform(), Vector3(-3, 0, 0), "AI", kSlotColours[0]);
    Figure(GameplayNames::kPlayerFigure, lobby->transform(), Vector3(-1, 0, 0), GameplayNames::kPlayerFigure,
           kPlayerColour);
    Figure("Robot Sit", lobby->transform(), Vector3(1, 0, 0), "AI", kSlotColours[1]);
    Figure("Robot Stand", lobby->transform(), Vector3(3, 0, 0), "AI", kSlotColours[2]);

    auto* decision = GameObject::Create(GameplayNames::kDecisionCharacters);
    // The player comes first in this row but second in the lobby, so a child index doesn't mean
    // the same figure in both sets. The player's figure also has the same name in both, so a
    // search for it has to start from the right parent.
    decision->transform()->SetPosition(Vector3(-8, 0, 140));
    Figure(GameplayNames::kPlayerFigure, decision->transform(), Vector3(-3, 0, 0),
           GameplayNames::kPlayerFigure, kPlayerColour);
    Figure("Decision Hands", decision->transform(), Vector3(-1, 0, 0), "AI", kSlotColours[0]);
    Figure("Decision Sit", decision->transform(), Vector3(1, 0, 0), "AI", kSlotColours[1]);
    Figure("Decision Stand", decision->transform(), Vector3(3, 0, 0), "AI", kSlotColours[2]);
    auto* finger = GameObject::Create(GameplayNames::kFinger, decision->transform());
    finger->AddComponent<engine::TweenAnimation>();

    const Color kCaughtColour(0.82f, 0.82f, 0.85f, 1);
    auto* supporters = GameObject::Create(GameplayNames::kHiderSupporters);
    const char* supporterNames[3] = {"Hider Hands", "Hider Sit", "Hider Stand"};
    // The index ties together the name, the spawn point and the colour of one hider, so the three
    // arrays must keep the same order and length.
    for (int i = 0; i < 3; ++i) {
        auto* hider = Figure(supporterNames[i], supporters->transform(),
                             kAiHiderSpawns[static_cast<size_t>(i)], "AI", kSlotColours[i], true);
        hider->SetLayer(kHidersLayer);
        AddDieParticle(hider);
        auto* colour = hider->AddComponent<HexaSetter>();
        colour->paintSurfaceShader = engine::Shader::Find("Painting/Paint Surface");
        // The setter gets the same colour the body was built with, so the hider starts out in its
        // slot's colour, while the pale grey below is kept apart for when it is caught.
        colour->clr = kSlotColours[i];
        auto* target = hider->AddComponent<HiderTarget>();
        target->solidColorController = colour;
        target->caughtColor = kCaughtColour;
        // A posed hider nobody sees needs no pose written: its clip still advances, so it is in
        // the right pose when a camera finds it.
        if (auto* animator = hider->GetComponentInChildren<engine::Animator>(true))
            animator->cullingMode = engine::AnimatorCullingMode::CullUpdateTransforms;
    }

    // The returned object isn't kept: no other component here needs it, and it can be found by its
    // name. The AI hunter's is kept for the spectate view below.
    BuildPlayerHunter(kPlayerColour);
    GameObject* hunter = MakeHunterAiFigure(kHunterSpawn, Color(0.25f, 0.25f, 0.3f, 1));
    auto* waiting = GameObject::Create(GameplayNames::kWaitingRoom);
    waiting->transform()->SetPosition(kWaitingRoomPosition);
    // An empty object that marks the player hunter's spawn point. The sequence controller receives
    // its transform as playerInZonePosition.
    auto* zone = GameObject::Create("Hunter Zone");
    zone->transform()->SetPosition(kPlayerHunterSpawn);
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // The ad manager comes from the boot scene in a whole run; this one stands in when the match
    // is started on its own and destroys itself otherwise.
    MakeAdsManager();
    GameObject::Create("Ads Helper")->AddComponent<AdsHelper>();

    GameObject* hit = EffectTemplate("Hunter Hit Effect", Color(1, 0.8f, 0.2f, 1));
    GameObject* muzzle = EffectTemplate("Hunter Muzzle Effect", Color(1, 1, 0.6f, 1));
    GameObject* projectile = EffectTemplate("Hunter Projectile Effect", Color(0.4f, 0.8f, 1, 1));

    // Built before the match canvas because the painting controller needs its pointers. What lies
    // on top is decided by the canvas orders, -1 here against 0, and not by which was made first.
    TouchControls controls = BuildTouchControls();

    auto* canvas = MakeCanvas("Match Canvas", 0);
    Transform* c = canvas->transform();
    // The order of these calls is the drawing order: the paint controls cover the match buttons,
    // the final screen covers both, and the message text made last can be read over all of them.
    BuildLobbyUi(c);
    BuildHeader(c);
    HiderButtons hiderButtons = BuildHiderButtons(c);
    MatchButtons matchButtons = BuildMatchButtons(c);
    // The emotes button is made with the match buttons but used by the pose controller, so it is
    // copied across here. Without this line the hider would be given a null button.
    hiderButtons.emotes = matchButtons.emotes;
    PaintUi paintUi = BuildPaintUi(c);
    BuildEndGame(c);
    Transform* finalScreen = BuildFinalScreen(c);
    auto* message =
        UiObject(GameplayNames::kMessageText, c, Vector2(0.5f, 0.5f), Vector2(0, 120), Vector2(1000, 90));
    AddRichText(message->gameObject(), "", 54, Color::white());

    // The two need each other: the hider's target stores the painting controller, and the
    // controller needs the hider's renderer. So the component is added first, the hider is built
    // with its pointer, and the fields are filled afterwards.
    auto* painting = canvas->gameObject()->AddComponent<SelfPaintingController>();
    GameObject* playerHider = BuildPlayerHider(kPlayerColour, hiderButtons, painting);
    painting->renderCamera = cameraObject->GetComponent<engine::Camera>();
    painting->playerRenderer = playerHider->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    painting->pickerButton = paintUi.picker;
    painting->pickerIcon = paintUi.pickerIcon;
    painting->pickedColorTarget = paintUi.swatch;
    painting->hexColorLabel = paintUi.hexLabel;
    painting->brushImage = paintUi.brush;
    painting->brushSizeScrollbar = paintUi.brushSize;
    // Two roots that are easily mixed up: paintUiRoot is the panel alone, while paintModeRoot
    // further down is the whole group, with the panel and the zoom bar in it.
    painting->paintUiRoot = paintUi.panel;
    // The button that enters paint mode lies outside the paint group, so it can be pressed while
    // the group is switched off; the one that leaves is inside and appears with it.
    painting->enterPaintModeButton = matchButtons.paint;
    painting->exitPaintModeButton = paintUi.exit;
    painting->movementControlsRoot = controls.movementControls;
    painting->paintModeRoot = paintUi.root;
    painting->cameraZoomScrollbar = paintUi.zoom;
    painting->thirdPersonCamera = camera;
    painting->lookTrackpad = controls.lookTrackpad;
    painting->brushStampShader = engine::Shader::Find("Painting/Brush Stamp");
    // The AI hiders' colour setters look up this same shader by name, so renaming it means
    // changing both places.
    painting->paintSurfaceShader = engine::Shader::Find("Painting/Paint Surface");

    auto* sequence = canvas->gameObject()->AddComponent<GameplaySequenceController>();
    sequence->profileAvatarSprites = AvatarSprites();
    sequence->hunterHitEffect = hit;
    sequence->hunterMuzzleEffect = muzzle;
    sequence->hunterProjectileEffect = projectile;
    sequence->playerInZonePosition = zone->transform();

    // The match switches the AI hunter off while it wakes, before this view looks for it.
    auto* spectate = canvas->gameObject()->AddComponent<HunterSpectateController>();
    // GetComponent looks only at the object itself, so the brain has to sit on the root of the
    // figure that MakeHunterAiFigure returns and not on a child.
    spectate->hunterBrain = hunter->GetComponent<HunterBrain>();
    spectate->gameplayCamera = camera;

    BuildHud(finalScreen);
}

}  // namespace content
