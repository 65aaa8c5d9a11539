#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The player's name, avatar and chosen side in the preferences store: the only thing the menu
// hands to the match. Every setter saves at once, so a choice is on disk before a scene changes.
class PlayerProfile {
public:
    enum class GameMode : int32_t { Hider = 0, Hunter = 1 };

    static constexpr const char* NameKey = "PlayerProfile.Name";
    static constexpr const char* AvatarKey = "PlayerProfile.AvatarIndex";
    static constexpr const char* ModeKey = "PlayerProfile.Mode";
    static constexpr const char* DefaultName = "Player 437";
    static constexpr int DefaultAvatarIndex = 6;
    static constexpr int AvatarCount = 8;

    // Writes a missing name and avatar; saves only when it wrote something.
    static void EnsureDefaults();

    static std::string PlayerName();
    static void SetPlayerName(std::string_view name);
    static int AvatarIndex();
    static void SetAvatarIndex(int index);
    static GameMode SelectedMode();
    static void SetSelectedMode(GameMode mode);

    PlayerProfile() = delete;
};
