/*
 * Builds a small menu in code for tests and offers ways to reach its objects. LoadMenu registers a
 * bare "GamePlay" scene, loads "MainMenu" with BuildMenu as its builder and returns the
 * controller. Menu and Named look in whatever scene is loaded, so tests of the real menu can use
 * them too. Named goes through Menu, so a scene with a controller must be loaded first.
 */
#pragma once

#include <string>
#include <vector>

#include "content/kit/UiKit.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/ads/AdsHelper.h"
#include "game/frontend/MainMenuController.h"
#include "tests/support/TestWorld.h"

namespace menu_test {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

// Siblings all get the same placement values and so lie on top of each other; tests tell them
// apart by name, not by position.
inline GameObject* Child(const std::string& name, Transform* parent) {
    return content::UiObject(name, parent, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(100, 100))
        ->gameObject();
}

// The field shows its text through a separate Text component, which is put on a child object and
// wired here by hand.
inline engine::InputField* Input(const std::string& name, Transform* parent) {
    GameObject* box = Child(name, parent);
    auto* field = box->AddComponent<engine::InputField>();
    field->textComponent = Child("Text", box->transform())->AddComponent<engine::Text>();
    return field;
}

// The red channel tells the pictures apart: 1 gives 20 and 8 gives 160. From 13 on, 20 * i passes
// 255 and would wrap in the uint8_t.
inline std::shared_ptr<engine::Sprite> Picture(int i) {
    return engine::Sprite::Solid("Avatar " + std::to_string(i), 2, 2,
                                 engine::Color32(static_cast<uint8_t>(20 * i), 10, 10, 255));
}

struct MenuSetup {
    int screens = 3;
    bool modeSelection = true;   // the last screen is named "ModeSelection"
    bool returnPanels = false;   // "DailyReward", "OT Profile Selection" and "First M-Rec Screen", active
    bool richNameLabel = false;  // the main view's name label is a rich-text one
};

// A menu with the names it looks up: the main view "MainMenu" ("profile Avatar" holding
// "Player Name", "Coin Text"), "Profile Panel" ("Profile Target", "User Name", "AvatarsHolder"
// with "1" to "8"), settings, exit and loading panels, and the selection screens.
inline void BuildMenu(const MenuSetup& s) {
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GameObject::Create("Ads Helper")->AddComponent<AdsHelper>();
    auto* canvas = content::MakeCanvas("Menu Canvas");
    Transform* root = canvas->transform();
    auto* menu = canvas->gameObject()->AddComponent<MainMenuController>();
    menu->privacyPolicy = "https://example.org/privacy";
    menu->rateUs = "https://example.org/rate";
    menu->moreGames = "https://example.org/more";

    GameObject* view = Child("MAINMENU", root);  // lookups ignore case
    GameObject* avatar = Child("Profile Avatar", view->transform());
    avatar->AddComponent<engine::Image>();
    GameObject* name = Child("Player Name", avatar->transform());
    if (s.richNameLabel)
        name->AddComponent<engine::RichText>();
    else
        name->AddComponent<engine::Text>();
    // A recognisable text, so that a test can tell whether the menu has replaced it.
    Child("Coin Text", view->transform())->AddComponent<engine::Text>()->SetText("scene text");

    GameObject* profile = Child("Profile Panel", root);
    Child("Profile Target", profile->transform())->AddComponent<engine::Image>();
    Input("User Name", profile->transform());
    GameObject* holder = Child("AvatarsHolder", profile->transform());
    // The button names run from 1 to 8, while the stored avatar index runs from 0 to 7.
    for (int i = 1; i <= 8; ++i) {
        GameObject* button = Child(std::to_string(i), holder->transform());
        button->AddComponent<engine::Image>()->sprite = Picture(i);
        button->AddComponent<engine::Button>();
    }
    profile->SetActive(false);

    menu->settingPanel = Child("Settings Panel", root);
    menu->settingPanel->SetActive(false);
    // Left active, as is the loading panel, unlike the profile and settings panels above.
    menu->exitPanel = Child("Exit Panel", root);
    menu->loadingPanel = Child("Loading Panel", root);
    auto* bar = Child("Bar", menu->loadingPanel->transform())->AddComponent<engine::Image>();
    // A filled image draws only a share of itself, which is what lets it serve as a progress bar.
    bar->type = engine::Image::Type::Filled;
    menu->loadingSlider = bar;
    for (int i = 0; i < s.screens; ++i) {
        const bool last = i == s.screens - 1;
        // The defaults give "Screen 0", "Screen 1" and "ModeSelection". With modeSelection off the
        // last is "Screen 2", and with zero screens the list stays empty.
        menu->selectionScreens.emplace_back(
            Child(last && s.modeSelection ? "ModeSelection" : "Screen " + std::to_string(i), root));
    }
    if (s.returnPanels) {
        Child("DailyReward", root);
        // Lower case and one level deeper than the others, so only a search that ignores case and
        // goes below direct children finds it.
        Child("ot profile selection", Child("Deep", root)->transform());
        Child("First M-Rec Screen", root);
    }
}

inline MainMenuController* Menu() {
    return engine::FindObjectOfType<MainMenuController>(true);
}

// Searches from the root above the controller, so objects beside or above it are found too. Menu
// must not be null here.
inline GameObject* Named(const char* name) {
    return MainMenuController::FindChild(Menu()->transform()->root()->gameObject(), name);
}

// Gives the menu a scene of that name to load without building a real match.
inline void RegisterGamePlayPlaceholder() {
    engine::SceneManager::RegisterScene("GamePlay",
                                        [](engine::Scene&) { GameObject::Create("Match Placeholder"); });
}

inline MainMenuController* LoadMenu(TestWorld& world, const MenuSetup& s = {}) {
    RegisterGamePlayPlaceholder();
    // The setup is captured by value because s may be the temporary default argument, which is
    // gone once the caller's statement ends; the builder must not depend on it.
    world.LoadScene("MainMenu", [s](engine::Scene&) { BuildMenu(s); });
    return Menu();
}

}  // namespace menu_test
