// The real "MainMenu" scene: the names that others click and look up, its flow, and when it shows
// the wizard.
#include "content/menu/MainMenuScene.h"

#include <gtest/gtest.h>

#include <string>

#include "content/Scenes.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/DelayMRec.h"
#include "game/flow/HUDManager.h"
#include "game/frontend/ModeSelection.h"
#include "game/frontend/PlayerProfile.h"
#include "game/frontend/TempProfileSelection.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/frontend/MenuFixture.h"

using namespace ads_test;
using namespace menu_test;

namespace {

// Scenes are registered first because the flow later loads "GamePlay" by name. The menu itself
// comes from the real builder, handed straight to LoadScene. The result is null if no controller
// was built, so callers assert on it before going on.
MainMenuController* LoadRealMenu(TestWorld& world) {
    content::RegisterScenes();
    world.LoadScene("MainMenu", content::BuildMainMenuScene);
    return Menu();
}

// Reads the wizard's own active flag. Named has to find the object even while it is hidden, or the
// cases that expect false would dereference null.
bool Wizard() {
    return Named("OT Profile Selection")->activeSelf();
}

}  // namespace

TEST(MainMenuScene, HoldsTheNamesTheMenuTheWizardAndTheirClicksNeed) {
    GameHooks hooks;
    TestWorld world;
    MainMenuController* menu = LoadRealMenu(world);
    // Fatal rather than a plain expectation: Named starts from the controller, so the checks below
    // would dereference null without it.
    ASSERT_NE(menu, nullptr);
    for (const char* name :
         {"MainMenu", "profile Avatar", "Player Name", "Coin Text", "Play Button", "Daily Reward Button",
          "DailyReward", "Profile Panel", "Profile Target", "User Name", "AvatarsHolder", "Settings Panel",
          "Privacy Policy Button", "Rate Us Button", "More Games Button", "Exit Panel", "Free Coins Button",
          "OT Profile Selection"})
        EXPECT_NE(Named(name), nullptr) << name;
    for (int i = 1; i <= 8; ++i)
        EXPECT_NE(Named("AvatarsHolder")->transform()->Find(std::to_string(i)), nullptr) << i;
    // Each slash steps from parent to child, so these paths pin the nesting as well as the names.
    Transform* wizard = Named("OT Profile Selection")->transform();
    for (const char* path :
         {"Middle/Countries Data", "Middle/Age Data", "Middle/Name Data", "Middle/Avatar Data/Avatar/8",
          "Middle/Next button", "Middle/Coutry/CityNormal", "Middle/Avatar/CityHighlighted"})
        EXPECT_NE(wizard->Find(path), nullptr) << path;
    // Order matters: the first screen is the one Play opens and the second is the side selection.
    // The size check is fatal because both entries are indexed below.
    ASSERT_EQ(menu->selectionScreens.size(), 2u);
    EXPECT_EQ(menu->selectionScreens[0]->name(), "First M-Rec Screen");
    EXPECT_NE(menu->selectionScreens[0]->GetComponent<DelayMRec>(), nullptr);
    EXPECT_EQ(menu->selectionScreens[1]->name(), "ModeSelection");
    EXPECT_NE(menu->selectionScreens[1]->GetComponent<ModeSelection>(), nullptr);
    EXPECT_NE(AdsHelper::instance(), nullptr);
    EXPECT_EQ(world.Log().Errors(), std::vector<std::string>{});
}

TEST(MainMenuScene, PlayThenEachScreensNextLeadsToTheMatch) {
    GameHooks hooks;
    TestWorld world;
    // A stored age keeps the wizard hidden, so the flow starts at the plain menu.
    engine::Prefs::SetInt(TempProfileSelection::AgeKey, 30);
    MainMenuController* menu = LoadRealMenu(world);
    ASSERT_TRUE(engine::EventSystem::ClickObject("Play Button"));
    world.Advance(3.6f);
    EXPECT_TRUE(menu->selectionScreens[0]->activeSelf());
    EXPECT_TRUE(engine::EventSystem::ClickObject(
        menu->selectionScreens[0]->transform()->Find("Middle/Next button")->gameObject()));
    world.Advance(3.0f);
    Transform* sides = menu->selectionScreens[1]->transform();
    EXPECT_TRUE(engine::EventSystem::ClickObject(sides->Find("2")->gameObject()));
    // "Next button" becomes active only once a side is chosen, so "2" has to be clicked before it.
    EXPECT_TRUE(engine::EventSystem::ClickObject(sides->Find("Next button")->gameObject()));
    // Loading is flagged within the click itself, while the scene change needs the time that
    // follows.
    EXPECT_TRUE(menu->LoadingStarted());
    world.Advance(3.2f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "GamePlay");
    // "2" is the hunter's button, and Hunter is stored as 1.
    EXPECT_EQ(engine::Prefs::GetInt(PlayerProfile::ModeKey), 1);
}

TEST(MainMenuScene, TheWizardShowsUntilAnAgeIsStoredAndNeverOnTheWayBackFromAMatch) {
    struct Case {
        bool age, fromMatch, shown;
    };
    // No stored age shows the wizard; an age of 25 hides it; coming from a match hides it even
    // though no age is stored.
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        GameHooks hooks;
        TestWorld world;
        if (c.age) engine::Prefs::SetInt(TempProfileSelection::AgeKey, 25);
        content::RegisterScenes();
        if (c.fromMatch) {
            world.LoadScene("Match",
                            [](engine::Scene&) { GameObject::Create("HUD")->AddComponent<HUDManager>(); });
            // Goes home through the HUD, so the menu is loaded the way a finished match loads it,
            // from the registered scene; the two frames after it let that load finish.
            engine::FindObjectOfType<HUDManager>(true)->LoadHomeScene();
            world.Step(2);
        } else {
            world.LoadScene("MainMenu", content::BuildMainMenuScene);
        }
        ASSERT_NE(Menu(), nullptr);
        EXPECT_EQ(Wizard(), c.shown) << c.age << c.fromMatch;
    }
}
