/*
 * Reads and writes the name, avatar and mode in the preferences, and replaces unusable values both
 * when storing and when reading.
 */
#include "game/frontend/PlayerProfile.h"

#include <algorithm>

#include "engine/core/WhiteSpace.h"
#include "engine/prefs/Prefs.h"

using engine::Prefs;

namespace {
bool IsBlank(std::string_view text) {
    return engine::WhiteSpace::IsBlank(text);
}
// Keeps the index in 0..7: 12 becomes 7 and -1 becomes 0.
int ClampAvatar(int index) {
    return std::clamp(index, 0, PlayerProfile::AvatarCount - 1);
}
}  // namespace

// The mode gets no default here, because SelectedMode falls back to Hider by itself.
void PlayerProfile::EnsureDefaults() {
    bool wrote = false;
    if (!Prefs::HasKey(NameKey)) {
        Prefs::SetString(NameKey, DefaultName);
        wrote = true;
    }
    if (!Prefs::HasKey(AvatarKey)) {
        Prefs::SetInt(AvatarKey, DefaultAvatarIndex);
        wrote = true;
    }
    if (wrote) Prefs::Save();
}

// The first read may write to the store through EnsureDefaults. A blank stored name is replaced in
// the result only.
std::string PlayerProfile::PlayerName() {
    EnsureDefaults();
    std::string name = Prefs::GetString(NameKey, DefaultName);
    return IsBlank(name) ? std::string(DefaultName) : name;
}

void PlayerProfile::SetPlayerName(std::string_view name) {
    Prefs::SetString(NameKey, IsBlank(name) ? std::string_view(DefaultName) : name);
    Prefs::Save();
}

int PlayerProfile::AvatarIndex() {
    EnsureDefaults();
    return ClampAvatar(Prefs::GetInt(AvatarKey, DefaultAvatarIndex));
}

void PlayerProfile::SetAvatarIndex(int index) {
    Prefs::SetInt(AvatarKey, ClampAvatar(index));
    Prefs::Save();
}

PlayerProfile::GameMode PlayerProfile::SelectedMode() {
    // A stored 5 still reads as Hunter, and -1 or a missing key as Hider.
    return Prefs::GetInt(ModeKey, 0) > 0 ? GameMode::Hunter : GameMode::Hider;
}

void PlayerProfile::SetSelectedMode(GameMode mode) {
    Prefs::SetInt(ModeKey, static_cast<int32_t>(mode));
    Prefs::Save();
}
