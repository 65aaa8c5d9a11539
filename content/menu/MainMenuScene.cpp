/*
 * Builds the whole main menu in one pass: the camera, event system and ad objects, then one canvas
 * that carries MainMenuController and holds the views, pop-ups and screens. The helpers build the
 * parts and return pointers to them; BuildMainMenuScene then connects the clicks and gives the
 * controller its panels, the screens in their order and the loading bar. Pop-ups and later screens
 * are left inactive, so the main view shows first, unless the profile wizard is due.
 */
#include "content/menu/MainMenuScene.h"

#include <string>

#include "content/boot/AdsObjects.h"
#include "content/kit/UiKit.h"
#include "content/menu/DailyRewardPanel.h"
#include "content/menu/FirstMRecScreen.h"
#include "content/pictures/Pictures.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/ads/AdsHelper.h"
#include "game/flow/HUDManager.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/ModeSelection.h"
#include "game/frontend/TempProfileSelection.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

namespace {

const Color kPanel(0.08f, 0.1f, 0.16f, 0.96f);
const Color kButton(0.22f, 0.45f, 0.85f, 1);
const Color kAccent(0.95f, 0.62f, 0.15f, 1);
const Color kQuiet(0.35f, 0.38f, 0.45f, 1);

// Each name serves as both the button's object name and its caption. The wizard's loop runs to a
// fixed 8, so a change in the length of this list needs a change there and in the grid's
// positions.
constexpr const char* kCountries[] = {"Brazil", "Canada", "France", "India",
                                      "Japan",  "Kenya",  "Mexico", "Norway"};

engine::Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                    Vector2 size, const std::string& text, int fontSize, Color color = Color::white()) {
    return AddText(UiObject(name, parent, anchor, position, size)->gameObject(), text, fontSize, color);
}

// A full-screen pop-up with a backdrop and a centred window; returns the window.
Transform* Popup(const std::string& name, Transform* canvas, Vector2 windowSize, const std::string& title) {
    // The window is the panel's direct child, and callers rely on that: they take window->parent()
    // as the pop-up to open or close. Another layer between the two would make them hide just that
    // layer.
    auto* panel = Stretched(name, canvas);
    AddImage(panel->gameObject(), Color(0, 0, 0, 0.6f));
    auto* window = UiObject("Window", panel, Vector2(0.5f, 0.5f), Vector2(0, 0), windowSize);
    AddImage(window->gameObject(), kPanel);
    Label("Title", window, Vector2(0.5f, 1), Vector2(0, -10), Vector2(windowSize.x, 60), title, 36);
    return window;
}

engine::InputField* MakeInput(
    const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
    const std::string& placeholderText,
    engine::InputField::ContentType type = engine::InputField::ContentType::Standard) {
    auto* box = UiObject(name, parent, anchor, position, size);
    AddImage(box->gameObject(), Color(0.95f, 0.95f, 0.97f, 1));
    auto* field = box->gameObject()->AddComponent<engine::InputField>();
    field->contentType = type;
    auto* text = AddText(Stretched("Text", box)->gameObject(), "", 30, Color(0.1f, 0.1f, 0.12f, 1));
    auto* placeholder = AddText(Stretched("Placeholder", box)->gameObject(), placeholderText, 30,
                                Color(0.5f, 0.5f, 0.55f, 1));
    field->textComponent = text;
    field->placeholder = placeholder;
    return field;
}

// Makes a translucent overlay that starts hidden and ignores clicks, so the button it is laid over
// still gets them while it is shown.
GameObject* Highlight(Transform* parent, Vector2 size) {
    auto* ring = UiObject("Highlight", parent, Vector2(0.5f, 0.5f), Vector2(0, 0), size);
    AddImage(ring->gameObject(), Color(1, 0.85f, 0.2f, 0.45f))->raycastTarget = false;
    ring->gameObject()->SetActive(false);
    return ring->gameObject();
}

// Eight avatar buttons "1" to "8" in two rows, each showing its portrait.
void AvatarButtons(Transform* holder, bool withHighlights) {
    for (int i = 0; i < 8; ++i) {
        // i % 4 picks the column and i < 4 the row: i = 5 gives column 1 of the lower row, so x =
        // -85 and y = -75. Buttons of 130 leave gaps of 40 across and 20 down; highlights of 150
        // just touch between the rows.
        const float x = -255.0f + 170.0f * static_cast<float>(i % 4);
        const float y = i < 4 ? 75.0f : -75.0f;
        engine::Button* button = MakeButton(std::to_string(i + 1), holder, Vector2(0.5f, 0.5f), Vector2(x, y),
                                            Vector2(130, 130), "", Color::white());
        // MakeButton takes no sprite, so the portrait goes onto the image it added; the white tint
        // leaves the portrait's colours as they are. AvatarSprites() must hold at least eight
        // entries for this index.
        button->GetComponent<engine::Image>()->sprite = AvatarSprites()[static_cast<size_t>(i)];
        if (withHighlights) Highlight(button->transform(), Vector2(150, 150));
    }
}

// Carries the main view's buttons back to BuildMainMenuScene, which wires them to the controller
// and to pop-ups that are built later. The pointers refer to scene objects, and the struct owns
// none of them.
struct MainView {
    engine::Button* play;
    engine::Button* dailyReward;
    engine::Button* settings;
    engine::Button* exit;
    engine::Button* freeCoins;
    engine::Button* profile;
};

MainView BuildMainView(Transform* canvas) {
    auto* view = Stretched("MainMenu", canvas);
    AddImage(view->gameObject(), Color::white(), SplashBackgrounds()[0])->raycastTarget = false;
    Label("Title", view, Vector2(0.5f, 0.78f), Vector2(0, 0), Vector2(900, 110), "PLEXO", 90);

    auto* avatar = UiObject("profile Avatar", view, Vector2(0, 1), Vector2(30, -30), Vector2(110, 110));
    AddImage(avatar->gameObject(), Color::white(), AvatarSprites()[6])->raycastTarget = false;
    // The offset of 125 starts the name 15 beyond the right edge of the 110-wide avatar, and left
    // alignment keeps it there however long the name is.
    Label("Player Name", avatar, Vector2(0, 0.5f), Vector2(125, 0), Vector2(360, 50), "", 30)->alignment =
        engine::TextAnchor::MiddleLeft;

    auto* coins = UiObject("Coins", view, Vector2(1, 1), Vector2(-30, -40), Vector2(260, 70));
    AddImage(coins->gameObject(), Color(0, 0, 0, 0.45f))->raycastTarget = false;
    auto* icon = UiObject("Coin Icon", coins, Vector2(0, 0.5f), Vector2(8, 0), Vector2(54, 54));
    AddImage(icon->gameObject(), Color::white(), CircleSprite("Coin", Color(1, 0.82f, 0.2f, 1), 64))
        ->raycastTarget = false;
    Label("Coin Text", coins, Vector2(1, 0.5f), Vector2(-14, 0), Vector2(180, 60), "0", 34)->alignment =
        engine::TextAnchor::MiddleRight;

    MainView out{};
    out.play = MakeButton("Play Button", view, Vector2(0.5f, 0.4f), Vector2(0, 0), Vector2(340, 100), "PLAY",
                          kAccent);
    // The bottom row is laid out from both corners: Daily Reward spans 30 to 290 and Free Coins
    // 310 to 570 from the left, Exit and Settings the same from the right. At the reference width
    // of 1280 that leaves 140 free in the middle.
    out.dailyReward = MakeButton("Daily Reward Button", view, Vector2(0, 0), Vector2(30, 30),
                                 Vector2(260, 80), "Daily Reward", kButton);
    out.freeCoins = MakeButton("Free Coins Button", view, Vector2(0, 0), Vector2(310, 30), Vector2(260, 80),
                               "Free Coins", Color(0.2f, 0.65f, 0.35f, 1));
    out.profile = MakeButton("Profile Button", view, Vector2(0, 1), Vector2(30, -150), Vector2(200, 60),
                             "Edit Profile", kQuiet);
    out.settings = MakeButton("Settings Button", view, Vector2(1, 0), Vector2(-310, 30), Vector2(260, 80),
                              "Settings", kQuiet);
    out.exit = MakeButton("Exit Button", view, Vector2(1, 0), Vector2(-30, 30), Vector2(260, 80), "Exit",
                          Color(0.75f, 0.25f, 0.25f, 1));
    return out;
}

GameObject* BuildSidePicker(Transform* canvas) {
    auto* screen = Stretched("ModeSelection", canvas);
    AddImage(screen->gameObject(), Color(0.06f, 0.09f, 0.15f, 0.97f));
    Label("Panel Name", screen, Vector2(0.5f, 1), Vector2(0, -40), Vector2(900, 80), "Choose your side", 48);
    // The table holds what differs between the two sides. Centres at -220 and 220 with a width of
    // 320 leave 120 between the buttons, or 90 between the 350-wide highlights.
    const struct {
        const char* name;
        const char* caption;
        float x;
        Color color;
    } sides[] = {{"1", "HIDER", -220, Color(0.25f, 0.6f, 0.9f, 1)},
                 {"2", "HUNTER", 220, Color(0.85f, 0.3f, 0.3f, 1)}};
    for (const auto& side : sides) {
        engine::Button* button = MakeButton(side.name, screen, Vector2(0.5f, 0.5f), Vector2(side.x, 20),
                                            Vector2(320, 320), side.caption, side.color);
        Highlight(button->transform(), Vector2(350, 350));
    }
    MakeButton("Next button", screen, Vector2(0.5f, 0), Vector2(0, 40), Vector2(260, 80), "Next", kAccent)
        ->gameObject()
        ->SetActive(false);
    MakeButton("Back Button", screen, Vector2(0, 0), Vector2(30, 40), Vector2(200, 80), "Back", kQuiet);
    screen->gameObject()->AddComponent<ModeSelection>();
    screen->gameObject()->SetActive(false);
    return screen->gameObject();
}

// The wizard: four step labels across the top, one page per step, and one Next button.
GameObject* BuildWizard(Transform* canvas) {
    auto* wizard = Stretched("OT Profile Selection", canvas);
    AddImage(wizard->gameObject(), Color(0.05f, 0.07f, 0.12f, 0.98f));
    auto* middle = UiObject("Middle", wizard, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1100, 640));
    // steps holds the object names and captions the words on screen, paired by index. The two can
    // differ, as the first pair does, so rewording a caption leaves the object's name alone.
    const char* steps[] = {"Coutry", "Age", "Name", "Avatar"};
    const char* captions[] = {"Country", "Age", "Name", "Avatar"};
    for (int i = 0; i < 4; ++i) {
        auto* step = UiObject(steps[i], middle, Vector2(0.5f, 1),
                              Vector2(-390.0f + 260.0f * static_cast<float>(i), -10), Vector2(240, 60));
        // Each step holds two stretched versions of itself, grey and accented, with the same
        // caption. Just the grey one starts active, so a step can be marked by swapping which of
        // the two is active.
        auto* normal = Stretched("CityNormal", step);
        AddImage(normal->gameObject(), kQuiet)->raycastTarget = false;
        Label("Caption", normal, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(240, 60), captions[i], 28);
        auto* highlighted = Stretched("CityHighlighted", step);
        AddImage(highlighted->gameObject(), kAccent)->raycastTarget = false;
        Label("Caption", highlighted, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(240, 60), captions[i], 28);
        highlighted->gameObject()->SetActive(false);
    }

    // The four pages share one centre and size, so they lie on top of each other. This function
    // switches none of them off, so showing one at a time has to come from elsewhere.
    auto* countries =
        UiObject("Countries Data", middle, Vector2(0.5f, 0.5f), Vector2(0, 10), Vector2(1000, 400));
    for (int i = 0; i < 8; ++i) {
        // The same kind of grid as the avatars with wider spacing: i = 6, "Mexico", falls in
        // column 2 of the lower row, at x = 125 and y = -80. The 236-wide highlights still leave
        // 14 between columns.
        const float x = -375.0f + 250.0f * static_cast<float>(i % 4);
        const float y = i < 4 ? 80.0f : -80.0f;
        engine::Button* button = MakeButton(kCountries[i], countries, Vector2(0.5f, 0.5f), Vector2(x, y),
                                            Vector2(220, 110), kCountries[i], kButton);
        Highlight(button->transform(), Vector2(236, 126));
    }
    auto* age = UiObject("Age Data", middle, Vector2(0.5f, 0.5f), Vector2(0, 10), Vector2(1000, 400));
    Label("Question", age, Vector2(0.5f, 0.5f), Vector2(0, 90), Vector2(900, 60), "How old are you?", 36);
    MakeInput("Age Input", age, Vector2(0.5f, 0.5f), Vector2(0, -10), Vector2(300, 80), "Age",
              engine::InputField::ContentType::IntegerNumber);
    auto* name = UiObject("Name Data", middle, Vector2(0.5f, 0.5f), Vector2(0, 10), Vector2(1000, 400));
    Label("Question", name, Vector2(0.5f, 0.5f), Vector2(0, 90), Vector2(900, 60), "What is your name?", 36);
    MakeInput("Name Input", name, Vector2(0.5f, 0.5f), Vector2(0, -10), Vector2(520, 80), "Your name");
    auto* avatar = UiObject("Avatar Data", middle, Vector2(0.5f, 0.5f), Vector2(0, 10), Vector2(1000, 400));
    AvatarButtons(UiObject("Avatar", avatar, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(700, 300)), true);

    MakeButton("Next button", middle, Vector2(0.5f, 0), Vector2(0, 10), Vector2(260, 80), "Next", kAccent);
    wizard->gameObject()->AddComponent<TempProfileSelection>();
    return wizard->gameObject();
}

}  // namespace

// The controller is added before the views, since the listeners below need its pointer, and each
// panel is built before it is wired or handed over. The scene argument is not used; the objects
// are made through GameObject::Create.
void BuildMainMenuScene(engine::Scene&) {
    auto* camera = GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // The ad manager comes from the boot scene; this one stands in when the menu is started on
    // its own and destroys itself otherwise.
    MakeAdsManager();
    GameObject::Create("Ads Helper")->AddComponent<AdsHelper>();

    auto* canvas = MakeCanvas("Menu Canvas", 0);
    Transform* root = canvas->transform();
    auto* menu = canvas->gameObject()->AddComponent<MainMenuController>();
    menu->privacyPolicy = "https://example.org/plexo/privacy";
    menu->rateUs = "https://example.org/plexo/rate";
    menu->moreGames = "https://example.org/plexo/more-games";

    const MainView view = BuildMainView(root);
    // Play and the Next buttons of the two later screens share OnNextClicked and pass no argument,
    // so the handler cannot tell from the call which of them was pressed.
    view.play->onClick.AddPersistentListener(menu, &MainMenuController::OnNextClicked);
    view.settings->onClick.AddPersistentListener(menu, &MainMenuController::OnSettingsClicked);
    view.exit->onClick.AddPersistentListener(menu, &MainMenuController::OnExitClicked);
    view.freeCoins->onClick.AddPersistentListener(menu, &MainMenuController::FreeCoins);

    // Settings with the three links.
    Transform* settings = Popup("Settings Panel", root, Vector2(620, 460), "Settings");
    // The third column is a pointer to a member function, so one loop can build the links and give
    // each its own handler.
    const struct {
        const char* name;
        const char* caption;
        void (MainMenuController::*open)();
    } links[] = {{"Privacy Policy Button", "Privacy Policy", &MainMenuController::PrivacyPolicy},
                 {"Rate Us Button", "Rate Us", &MainMenuController::RateUS},
                 {"More Games Button", "More Games", &MainMenuController::MoreApps}};
    for (int i = 0; i < 3; ++i) {
        MakeButton(links[i].name, settings, Vector2(0.5f, 0.5f),
                   Vector2(0, 90 - 90.0f * static_cast<float>(i)), Vector2(380, 70), links[i].caption,
                   kButton)
            ->onClick.AddPersistentListener(menu, links[i].open);
    }
    GameObject* settingsPanel = settings->parent()->gameObject();
    // The panel is bound as the listener's argument, which lets one OnClosePanelClicked serve the
    // four pop-ups.
    MakeButton("Close Button", settings, Vector2(0.5f, 0), Vector2(0, 20), Vector2(200, 60), "Close", kQuiet)
        ->onClick.AddPersistentListener(menu, &MainMenuController::OnClosePanelClicked, settingsPanel);
    settingsPanel->SetActive(false);
    menu->settingPanel = settingsPanel;

    // Exit with its confirmation.
    Transform* exit = Popup("Exit Panel", root, Vector2(620, 320), "Leave the game?");
    GameObject* exitPanel = exit->parent()->gameObject();
    MakeButton("Yes Button", exit, Vector2(0.5f, 0), Vector2(-130, 40), Vector2(220, 70), "Yes",
               Color(0.75f, 0.25f, 0.25f, 1))
        ->onClick.AddPersistentListener(menu, &MainMenuController::OnConfirmExitClicked);
    MakeButton("No Button", exit, Vector2(0.5f, 0), Vector2(130, 40), Vector2(220, 70), "No", kQuiet)
        ->onClick.AddPersistentListener(menu, &MainMenuController::OnClosePanelClicked, exitPanel);
    exitPanel->SetActive(false);
    menu->exitPanel = exitPanel;

    // The profile panel.
    Transform* profile = Popup("Profile Panel", root, Vector2(900, 660), "Profile");
    GameObject* profilePanel = profile->parent()->gameObject();
    auto* target = UiObject("Profile Target", profile, Vector2(0, 1), Vector2(40, -90), Vector2(140, 140));
    AddImage(target->gameObject(), Color::white(), AvatarSprites()[6])->raycastTarget = false;
    MakeInput("User Name", profile, Vector2(0, 1), Vector2(220, -120), Vector2(520, 80), "Your name");
    // The same eight buttons as in the wizard, but without highlights, so code that handles both
    // cannot count on a "Highlight" child.
    AvatarButtons(UiObject("AvatarsHolder", profile, Vector2(0.5f, 0), Vector2(0, 100), Vector2(700, 300)),
                  false);
    MakeButton("Close Button", profile, Vector2(0.5f, 0), Vector2(0, 15), Vector2(200, 60), "Close", kQuiet)
        ->onClick.AddPersistentListener(menu, &MainMenuController::OnClosePanelClicked, profilePanel);
    profilePanel->SetActive(false);
    // Opening goes straight to the panel's SetActive with true bound in, without the controller,
    // while closing goes through OnClosePanelClicked.
    view.profile->onClick.AddPersistentListener(profilePanel, &GameObject::SetActive, true);

    // The daily reward's pop-up, which the daily reward fills.
    Transform* daily = Popup("DailyReward", root, Vector2(800, 500), "Daily Reward");
    GameObject* dailyPanel = daily->parent()->gameObject();
    // The menu button was made with a caption, so BuildDailyRewardPanel finds the "Text" label for
    // its countdown. The panel is still active at this point and is switched off once complete.
    BuildDailyRewardPanel(dailyPanel, daily, view.dailyReward);
    MakeButton("Close Button", daily, Vector2(0.5f, 0), Vector2(0, 20), Vector2(200, 60), "Close", kQuiet)
        ->onClick.AddPersistentListener(menu, &MainMenuController::OnClosePanelClicked, dailyPanel);
    dailyPanel->SetActive(false);
    view.dailyReward->onClick.AddPersistentListener(dailyPanel, &GameObject::SetActive, true);

    // The flow: the medium-rectangle screen, then the side selection, then the loading panel.
    GameObject* mrec = BuildFirstMRecScreen(root);
    // The path follows the names that DelayMRec's constants give. If it finds nothing, the
    // listener is left out and the rest of the menu is still built.
    if (Transform* next = mrec->transform()->Find("Middle/Next button"))
        next->GetComponent<engine::Button>()->onClick.AddPersistentListener(
            menu, &MainMenuController::OnNextClicked);
    GameObject* sides = BuildSidePicker(root);
    // These lookups depend on the literal names in BuildSidePicker. The screen and its Next button
    // are already inactive here, so Find has to reach inactive children too.
    sides->transform()
        ->Find("Next button")
        ->GetComponent<engine::Button>()
        ->onClick.AddPersistentListener(menu, &MainMenuController::OnNextClicked);
    sides->transform()
        ->Find("Back Button")
        ->GetComponent<engine::Button>()
        ->onClick.AddPersistentListener(menu, &MainMenuController::OnBackClicked);
    // The list's order carries the flow, with mrec at index 0 and sides at 1, so a new screen
    // belongs at its place in the sequence.
    menu->selectionScreens = {mrec, sides};

    auto* loading = Stretched("Match Loading Panel", root);
    AddImage(loading->gameObject(), Color(0.04f, 0.05f, 0.09f, 1));
    Label("Caption", loading, Vector2(0.5f, 0.55f), Vector2(0, 0), Vector2(800, 60), "Loading the arena...",
          36);
    auto* track = UiObject("Loading Track", loading, Vector2(0.5f, 0.42f), Vector2(0, 0), Vector2(700, 36));
    AddImage(track->gameObject(), kQuiet);
    // The bar covers the full track and is shown in part through the image's horizontal fill, so
    // progress changes a fill amount and not the size of the rectangle. At half progress, 350 of
    // the 700 would show.
    auto* bar = Stretched("Loading Bar", track);
    engine::Image* fill = AddImage(bar->gameObject(), kAccent);
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    loading->gameObject()->SetActive(false);
    menu->loadingPanel = loading->gameObject();
    menu->loadingSlider = fill;

    // A new player meets the wizard once: until an age is stored, and never on the way back from
    // a match.
    GameObject* wizard = BuildWizard(root);
    // With no age stored and a normal start the wizard opens. A stored age of whatever value keeps
    // it shut, since HasKey tests for presence, and so does a requested return to the menu, even
    // when no age is stored.
    wizard->SetActive(!engine::Prefs::HasKey(TempProfileSelection::AgeKey) &&
                      !HUDManager::MainMenuReturnRequested());
}

}  // namespace content
