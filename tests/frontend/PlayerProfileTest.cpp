/*
 * Pins how the name, avatar and side are defaulted, checked and saved in Prefs. Tests write raw
 * keys and read through PlayerProfile, or the other way round, so a conversion on one side cannot
 * hide a mistake on the other. Each TestWorld starts with an empty store, which is why the tables
 * create one per case.
 */
#include "game/frontend/PlayerProfile.h"

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "tests/support/TestWorld.h"

using engine::Prefs;
using Mode = PlayerProfile::GameMode;

TEST(PlayerProfile, AnEmptyStoreReadsTheDefaultsAndWritesNameAndAvatarButNotTheSide) {
    TestWorld world;
    EXPECT_EQ(PlayerProfile::SelectedMode(), Mode::Hider);
    // Checked before the name is read, because PlayerName writes the missing defaults for both
    // name and avatar. Reading the side writes nothing.
    EXPECT_FALSE(Prefs::HasKey("PlayerProfile.Mode"));
    EXPECT_FALSE(Prefs::HasKey("PlayerProfile.Name"));
    EXPECT_EQ(PlayerProfile::PlayerName(), "Player 437");
    EXPECT_EQ(Prefs::GetString("PlayerProfile.Name"), "Player 437");
    // The fallback of -1 tells a missing key from a stored 6.
    EXPECT_EQ(Prefs::GetInt("PlayerProfile.AvatarIndex", -1), 6);
    EXPECT_EQ(PlayerProfile::AvatarIndex(), 6);
    EXPECT_FALSE(Prefs::HasKey("PlayerProfile.Mode"));
}

TEST(PlayerProfile, EnsureDefaultsNeverTouchesExistingValuesAndSavesOnlyWhenItWrites) {
    TestWorld world;
    Prefs::SetString("PlayerProfile.Name", "   ");
    Prefs::SetInt("PlayerProfile.AvatarIndex", 2);
    // Saved first, so that any unsaved change seen below would come from EnsureDefaults.
    Prefs::Save();
    PlayerProfile::EnsureDefaults();
    EXPECT_EQ(Prefs::GetString("PlayerProfile.Name"), "   ");
    EXPECT_FALSE(Prefs::Current().HasUnsavedChanges());
    EXPECT_EQ(PlayerProfile::PlayerName(), "Player 437") << "a blank stored name reads as the default";
}

TEST(PlayerProfile, NamesAreStoredAsGivenButBlankOnesBecomeTheDefault) {
    struct Case {
        const char* set;
        const char* stored;
    };
    // Only wholly blank names are replaced, and no-break, ideographic and thin spaces count as
    // blank. Otherwise the text is kept as it is, with outer spaces and markup.
    for (auto c : {Case{"  Ann ", "  Ann "}, Case{"", "Player 437"}, Case{" \t ", "Player 437"},
                   Case{"<b>Bo</b>", "<b>Bo</b>"}, Case{"\u00a0\u00a0", "Player 437"},
                   Case{"\u3000\u2009", "Player 437"}, Case{"\u00a0Zo\u00eb", "\u00a0Zo\u00eb"}}) {
        TestWorld world;
        PlayerProfile::SetPlayerName(c.set);
        EXPECT_EQ(Prefs::GetString("PlayerProfile.Name"), c.stored) << "'" << c.set << "'";
        EXPECT_EQ(PlayerProfile::PlayerName(), c.stored);
        EXPECT_FALSE(Prefs::Current().HasUnsavedChanges()) << "every setter saves";
    }
}

TEST(PlayerProfile, AvatarIndicesClampOnReadAndWrite) {
    struct Case {
        int stored;
        int reads;
    };
    // Valid indices are 0 to 7, so 9 reads as 7 and -2 as 0.
    for (auto c : {Case{9, 7}, Case{-2, 0}, Case{3, 3}, Case{7, 7}}) {
        TestWorld world;
        Prefs::SetInt("PlayerProfile.AvatarIndex", c.stored);
        EXPECT_EQ(PlayerProfile::AvatarIndex(), c.reads) << c.stored;
    }
    TestWorld world;
    PlayerProfile::SetAvatarIndex(-3);
    // Read through the raw key, since AvatarIndex would clamp a bad stored value and hide it.
    EXPECT_EQ(Prefs::GetInt("PlayerProfile.AvatarIndex"), 0);
    PlayerProfile::SetAvatarIndex(12);
    EXPECT_EQ(Prefs::GetInt("PlayerProfile.AvatarIndex"), 7);
}

TEST(PlayerProfile, AnyPositiveStoredSideReadsAsHunter) {
    struct Case {
        int stored;
        Mode reads;
    };
    // The line lies between 0 and 1: any value above zero is Hunter, while zero and negative
    // values are Hider.
    for (auto c :
         {Case{5, Mode::Hunter}, Case{1, Mode::Hunter}, Case{0, Mode::Hider}, Case{-1, Mode::Hider}}) {
        TestWorld world;
        Prefs::SetInt("PlayerProfile.Mode", c.stored);
        EXPECT_EQ(PlayerProfile::SelectedMode(), c.reads) << c.stored;
    }
    TestWorld world;
    PlayerProfile::SetSelectedMode(Mode::Hunter);
    EXPECT_EQ(Prefs::GetInt("PlayerProfile.Mode"), 1);
}
