// The profile wizard: its steps and their checks, what each Next stores, the highlights, the end
// with the pre-ad panel, a restart and the main view that follows what it stored.
#include "game/frontend/TempProfileSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "game/frontend/PlayerProfile.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/frontend/MenuFixture.h"

using namespace ads_test;
using namespace menu_test;
using Step = TempProfileSelection::ProfileStep;

namespace {

// The defaults give a complete wizard in a scene of its own. Each flag sets up one special case:
// no "Middle" at all, a country without a button, or the wizard inside the main menu.
struct WizardSetup {
    bool middle = true;
    bool buttonlessSecondCountry = false;
    bool inMenu = false;
};

// "OT Profile Selection" as the menu has it: "Middle" with the four pages, "Next button" and the
// step labels "Coutry", "Age", "Name" and "Avatar".
GameObject* BuildWizard(Transform* parent, const WizardSetup& s) {
    GameObject* wizard = Child("OT Profile Selection", parent);
    if (s.middle) {
        Transform* middle = Child("Middle", wizard->transform())->transform();
        Transform* countries = Child("Countries Data", middle)->transform();
        for (int i = 0; i < 5; ++i) {
            GameObject* country = Child("Country " + std::to_string(i), countries);
            // Leaves "Country 1" in place as a child but without a button or highlight, so child
            // positions and button positions differ from there on.
            if (i == 1 && s.buttonlessSecondCountry) continue;
            country->AddComponent<engine::Button>();
            Child("Highlight", country->transform());
        }
        Input("Age Field", Child("Box", Child("Age Data", middle)->transform())->transform());
        Input("Name Field", Child("Name Data", middle)->transform());
        Transform* avatars = Child("Avatar", Child("Avatar Data", middle)->transform())->transform();
        for (int i = 1; i <= 8; ++i) {
            // The name carries the meaning: the stored avatar number is worked out from it, while
            // countries are counted by position.
            GameObject* avatar = Child(std::to_string(i), avatars);
            avatar->AddComponent<engine::Button>();
            // Spelled in lower case here and with a capital under the countries; the paths in the
            // tests follow each spelling.
            Child("highlight", avatar->transform());
        }
        Child("Next button", middle)->AddComponent<engine::Button>();
        for (const char* label : {"Coutry", "Age", "Name", "Avatar"}) {
            Transform* t = Child(label, middle)->transform();
            Child("CityNormal", t);
            Child("CityHighlighted", t);
        }
    }
    // Added last, when the children it looks up exist. Without "Middle" this is also the component
    // that reports the error.
    wizard->AddComponent<TempProfileSelection>();
    return wizard;
}

TempProfileSelection* LoadWizard(TestWorld& world, const WizardSetup& s = {}) {
    if (s.inMenu) {
        RegisterGamePlayPlaceholder();
        world.LoadScene("MainMenu", [s](engine::Scene&) {
            // The menu comes first because the wizard is hung under its transform.
            BuildMenu({});
            BuildWizard(Menu()->transform(), s);
        });
    } else {
        world.LoadScene("Wizard", [s](engine::Scene&) {
            // The wizard ends with a pre-ad panel that runs on the AdsHelper, so a scene without
            // the menu needs one of its own.
            GameObject::Create("Ads Helper")->AddComponent<AdsHelper>();
            BuildWizard(nullptr, s);
        });
    }
    return engine::FindObjectOfType<TempProfileSelection>(true);
}

Transform* Middle(TempProfileSelection* w) {
    return w->transform()->Find("Middle");
}

// Invokes the click directly, whether or not the button is visible. The tests rely on this:
// pressing a hidden "Next button" shows that the step checks its input itself and does not merely
// hide the button. A wrong path ends in a null pointer, not in a failed expectation.
void Press(TempProfileSelection* w, const std::string& path) {
    Middle(w)->Find(path)->GetComponent<engine::Button>()->onClick.Invoke();
}

engine::InputField* Field(TempProfileSelection* w, const char* path) {
    return Middle(w)->Find(path)->GetComponent<engine::InputField>();
}

// Looks at the object's own flag, so it does not tell whether a parent hides the object.
bool Shown(TempProfileSelection* w, const std::string& path) {
    return Middle(w)->Find(path)->gameObject()->activeSelf();
}

// These helpers build on one another and expect a wizard at its first step. Together they store
// country 2, age 30 and the name "Kim", values later checks count on.
void ToAgeStep(TempProfileSelection* w) {
    Press(w, "Countries Data/Country 2");
    Press(w, "Next button");
}

void ToNameStep(TempProfileSelection* w) {
    ToAgeStep(w);
    Field(w, "Age Data/Box/Age Field")->SetText("30");
    Press(w, "Next button");
}

void ToAvatarStep(TempProfileSelection* w) {
    ToNameStep(w);
    Field(w, "Name Data/Name Field")->SetText("Kim");
    Press(w, "Next button");
}

}  // namespace

TEST(TempProfileSelection, TheAgeMustBeAWholeNumberFromOneTo120) {
    // The whole text has to be the number once outer spaces are trimmed, Unicode ones included.
    // 4294967321 is 2^32 + 25, so it would pass as 25 if it were cut to 32 bits. A single plus
    // sign is accepted, but not one followed by a minus.
    const struct {
        const char* text;
        int stored;  // 0: refused
    } cases[] = {
        {"0", 0},   {"121", 0}, {"abc", 0},   {"25.5", 0},  {"25abc", 0},       {"1e2", 0},
        {"", 0},    {"+", 0},   {"+-5", 0},   {"-5", 0},    {"99999999999", 0}, {"4294967321", 0},
        {"2 5", 0}, {"1", 1},   {"120", 120}, {" 25 ", 25}, {"+30", 30},        {"\u00a025\u3000", 25}};
    for (const auto& c : cases) {
        GameHooks hooks;
        TestWorld world;
        TempProfileSelection* w = LoadWizard(world);
        ToAgeStep(w);
        EXPECT_FALSE(w->NextVisible());
        Field(w, "Age Data/Box/Age Field")->SetText(c.text);
        EXPECT_EQ(w->NextVisible(), c.stored != 0) << c.text;
        // Pressed for refused texts too: nothing may be stored and the step may not change, even
        // if the click gets through.
        Press(w, "Next button");
        if (c.stored) {
            EXPECT_EQ(engine::Prefs::GetInt(TempProfileSelection::AgeKey), c.stored) << c.text;
            EXPECT_EQ(w->CurrentStep(), Step::Name) << c.text;
        } else {
            EXPECT_FALSE(engine::Prefs::HasKey(TempProfileSelection::AgeKey)) << c.text;
            EXPECT_EQ(w->CurrentStep(), Step::Age) << c.text;
        }
    }
}

TEST(TempProfileSelection, ANameIsStoredTrimmedAndABlankOneIsRefused) {
    // Trimming covers no-break and wide spaces as well as tabs, so a name made up of them counts
    // as blank. Inner letters are kept as typed, including those outside ASCII.
    const struct {
        const char* text;
        const char* stored;  // empty: refused
    } cases[] = {
        {"   ", ""}, {"\u00a0\u00a0", ""}, {"\u2003\t", ""}, {" Bob ", "Bob"}, {"\u00a0Zoë\u00a0", "Zoë"}};
    for (const auto& c : cases) {
        GameHooks hooks;
        TestWorld world;
        TempProfileSelection* w = LoadWizard(world);
        ToNameStep(w);
        Field(w, "Name Data/Name Field")->SetText(c.text);
        // An empty expected string marks a refused name; this flag then decides both the step and
        // whether the key may exist.
        const bool accepted = *c.stored != '\0';
        EXPECT_EQ(w->NextVisible(), accepted) << c.text;
        Press(w, "Next button");
        EXPECT_EQ(w->CurrentStep(), accepted ? Step::Avatar : Step::Name) << c.text;
        if (accepted)
            EXPECT_EQ(engine::Prefs::GetString(PlayerProfile::NameKey), c.stored);
        else
            EXPECT_FALSE(engine::Prefs::HasKey(PlayerProfile::NameKey)) << c.text;
    }
}

TEST(TempProfileSelection, EachStepShowsItsPageAndLabelAndNextOnlyForAChoice) {
    GameHooks hooks;
    TestWorld world;
    TempProfileSelection* w = LoadWizard(world);
    EXPECT_EQ(w->CurrentStep(), Step::Country);
    EXPECT_TRUE(Shown(w, "Countries Data"));
    EXPECT_FALSE(Shown(w, "Age Data"));
    EXPECT_TRUE(Shown(w, "Coutry/CityHighlighted"));
    EXPECT_FALSE(Shown(w, "Coutry/CityNormal"));
    EXPECT_TRUE(Shown(w, "Age/CityNormal"));
    EXPECT_FALSE(w->NextVisible());
    Press(w, "Next button");
    EXPECT_EQ(w->CurrentStep(), Step::Country) << "no choice, no step";

    Press(w, "Countries Data/Country 3");
    // A second choice replaces the first, so only the highlight of "Country 0" may remain and 0 is
    // what gets stored.
    Press(w, "Countries Data/Country 0");
    EXPECT_TRUE(w->NextVisible());
    EXPECT_TRUE(Shown(w, "Countries Data/Country 0/Highlight"));
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(Shown(w, "Countries Data/Country " + std::to_string(i) + "/Highlight")) << i;
    Press(w, "Next button");
    // The default of -1 keeps a missing key from passing as country 0.
    EXPECT_EQ(engine::Prefs::GetInt(TempProfileSelection::CountryKey, -1), 0);
    EXPECT_EQ(w->CurrentStep(), Step::Age);
    EXPECT_FALSE(Shown(w, "Countries Data"));
    EXPECT_TRUE(Shown(w, "Age Data"));
    EXPECT_TRUE(Shown(w, "Age/CityHighlighted"));
    EXPECT_TRUE(Shown(w, "Coutry/CityNormal"));
}

TEST(TempProfileSelection, ChoiceIndicesCountOnlyChildrenWithButtons) {
    GameHooks hooks;
    TestWorld world;
    TempProfileSelection* w = LoadWizard(world, {.buttonlessSecondCountry = true});
    // Five children less the one without a button.
    EXPECT_EQ(w->CountryChoices(), 4);
    Press(w, "Countries Data/Country 2");
    Press(w, "Next button");
    // The buttons are on countries 0, 2, 3 and 4, so "Country 2" is the second choice and is
    // stored as 1. Counting children would store 2.
    EXPECT_EQ(engine::Prefs::GetInt(TempProfileSelection::CountryKey, -1), 1);
}

TEST(TempProfileSelection, TheAvatarStepStoresTheButtonsNumberLessOneThenHidesBehindThePreAdPanel) {
    GameHooks hooks;
    TestWorld world;
    LoadManager(world);
    TempProfileSelection* w = LoadWizard(world);
    ToAvatarStep(w);
    EXPECT_FALSE(w->NextVisible());
    Press(w, "Avatar Data/Avatar/3");
    Press(w, "Avatar Data/Avatar/5");
    EXPECT_TRUE(Shown(w, "Avatar Data/Avatar/5/highlight"));
    EXPECT_FALSE(Shown(w, "Avatar Data/Avatar/3/highlight"));
    Press(w, "Next button");
    // The last avatar pressed is "5", stored as 5 - 1 = 4.
    EXPECT_EQ(engine::Prefs::GetInt(PlayerProfile::AvatarKey), 4);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    // The wizard's object is already inactive here, so the panel has to run on the AdsHelper and
    // not on the wizard.
    EXPECT_EQ(AdsHelper::instance()->runningPanels(), 1);
}

TEST(TempProfileSelection, AButtonNamedWithTheLeastNumberDoesNotWrap) {
    GameHooks hooks;
    TestWorld world;
    TempProfileSelection* w = LoadWizard(world);
    // The least 32-bit integer: taking one from it does not fit and could wrap to 2147483647. The
    // expected result is 0, a usable avatar number.
    Middle(w)->Find("Avatar Data/Avatar/1")->gameObject()->SetName("-2147483648");
    ToAvatarStep(w);
    Press(w, "Avatar Data/Avatar/-2147483648");
    Press(w, "Next button");
    EXPECT_EQ(engine::Prefs::GetInt(PlayerProfile::AvatarKey), 0);
}

TEST(TempProfileSelection, ReEnablingRestartsAtTheCountryAndKeepsWhatWasStored) {
    GameHooks hooks;
    TestWorld world;
    TempProfileSelection* w = LoadWizard(world);
    ToNameStep(w);
    Field(w, "Name Data/Name Field")->SetText("Half");
    // Done in the middle of the name step, with a name typed but not confirmed by Next.
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
    EXPECT_EQ(w->CurrentStep(), Step::Country);
    EXPECT_EQ(Field(w, "Name Data/Name Field")->text(), "");
    EXPECT_EQ(Field(w, "Age Data/Box/Age Field")->text(), "");
    EXPECT_FALSE(Shown(w, "Countries Data/Country 2/Highlight"));
    EXPECT_FALSE(w->NextVisible());
    // A restart clears the screen, not the preferences: country and age stay stored, yet they are
    // not chosen in advance, so Next is hidden until the player picks again.
    EXPECT_EQ(engine::Prefs::GetInt(TempProfileSelection::CountryKey), 2);
    EXPECT_EQ(engine::Prefs::GetInt(TempProfileSelection::AgeKey), 30);
}

TEST(TempProfileSelection, WithoutItsMiddleItSaysSoOnceAndStaysOff) {
    GameHooks hooks;
    TestWorld world;
    TempProfileSelection* w = LoadWizard(world, {.middle = false});
    // Comparing the whole list proves that there is one message and no further error from the
    // missing children.
    EXPECT_EQ(world.Log().Errors(),
              std::vector<std::string>{"OT Profile Selection is missing its Middle container."});
    EXPECT_FALSE(w->enabled);
}

TEST(TempProfileSelection, TheMainViewShowsTheNewProfileAsSoonAsTheWizardEnds) {
    GameHooks hooks;
    TestWorld world;
    TempProfileSelection* w = LoadWizard(world, {.inMenu = true});
    auto* label = Named("Player Name")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), "Player 437");
    ToAvatarStep(w);
    Press(w, "Avatar Data/Avatar/2");
    Press(w, "Next button");
    // No step runs between the last Next and these checks, so the main view must be told about the
    // new profile at once; a view that looked for changes on its next update would fail here.
    EXPECT_EQ(label->text(), "Kim");
    // The pressed button "2" is stored as 1, and the view must turn this back into the picture of
    // the holder's child named "2".
    EXPECT_EQ(Named("Profile Avatar")->GetComponent<engine::Image>()->sprite,
              Named("AvatarsHolder")->transform()->Find("2")->GetComponent<engine::Image>()->sprite);
    EXPECT_EQ(Named("User Name")->GetComponent<engine::InputField>()->text(), "Kim");
}
