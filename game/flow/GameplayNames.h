#pragma once

// The names of the "GamePlay" scene's objects that the match finds by name. The scene builder,
// the match controller and the match tests all spell them through these, so that a renamed
// object is renamed once. Lookups trim the names and ignore case.
namespace GameplayNames {

// World
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr const char* kLobbyCharacters = "Lobby Characters";
inline constexpr const char* kDecisionCharacters = "Decision Characters";
inline constexpr const char* kFinger = "Finger";  // below the decision characters
inline constexpr const char* kHiderSupporters = "Hider Supporters";
inline constexpr const char* kPlayerHunter = "Player Hunter";
inline constexpr const char* kPlayerHider = "Player Hider";
inline constexpr const char* kHunterAi = "Hunter AI";
inline constexpr const char* kWaitingRoom = "Waiting-room";

// Roster figures: the player's figure by its whole name, the AI slots by a part of theirs.
inline constexpr const char* kPlayerFigure = "Player";
inline constexpr const char* kHandsSlot = "Hands";
inline constexpr const char* kSitSlot = "Sit";
// The clip and state of the lobby's standing pose.
inline constexpr const char* kLobbyPoseClip = "Take 001";

// Lobby screen
inline constexpr const char* kLobbyUi = "Lobby UI";
inline constexpr const char* kLobbyTimeLeft = "Time Left";  // below the lobby UI
inline constexpr const char* kPlayerAvatars = "Player Avatars";
inline constexpr const char* kAvatar = "Avatar";  // below each avatar card

// Header
inline constexpr const char* kHeader = "Header";
inline constexpr const char* kTimerText = "Timer Target Text";
inline constexpr const char* kHunterTarget = "Hunter Target";
inline constexpr const char* kHiderBg = "Hider BG";
inline constexpr const char* kHiderCard = "Hiders Target";
inline constexpr const char* kHiderCardCopy = "Hiders Target {0}";  // the second and third card

// Match controls
inline constexpr const char* kMessageText = "Message Text";
inline constexpr const char* kPaintStuff = "Paint Stuff";
inline constexpr const char* kPaintButton = "Paint Button";
inline constexpr const char* kEmotesButton = "Emotes button";
inline constexpr const char* kShootButton = "Shoot Button";
inline constexpr const char* kShootButtonRight = "Shoot Button Right";
inline constexpr const char* kShootCursor = "Shoot Curser";  // as the scene spells it
inline constexpr const char* kShootCursorAlt = "Shoot Cursor";
inline constexpr const char* kHintButton = "Hint Button";
inline constexpr const char* kIndicatorLimit = "Indicator Limit";
inline constexpr const char* kHiderIndicator = "HiderIndicator";
inline constexpr const char* kSpectateButton = "Sepctate Button";  // as the scene spells it
inline constexpr const char* kSpectateButtonAlt = "Spectate Button";
inline constexpr const char* kOverlayImage = "Overlay Image";
inline constexpr const char* kEndGame = "End Game";

// Final screen
inline constexpr const char* kFinalScreen = "FinalScreen";
inline constexpr const char* kResultText = "Result Text";
inline constexpr const char* kAvatarHolder = "Avatar Holder";
inline constexpr const char* kFinalAvatar = "Avatartarget";
inline constexpr const char* kFinalAvatarCopy = "Avatartarget {0}";  // the second and third card
inline constexpr const char* kAvatarName = "Avatar Name";
inline constexpr const char* kRestartButton = "Restart Button";
inline constexpr const char* kHomeButton = "Home Button";

// The HUD's canvas above the match: the pause menu and the ad break.
inline constexpr const char* kHudCanvas = "HUD Canvas";
inline constexpr const char* kPauseButton = "Pause Button";
inline constexpr const char* kPausePanel = "Pause Panel";
inline constexpr const char* kResumeButton = "Resume Button";
inline constexpr const char* kPauseRestartButton = "Pause Restart Button";
inline constexpr const char* kPauseHomeButton = "Pause Home Button";
inline constexpr const char* kAdBreakText = "Ad Break Text";
inline constexpr const char* kAdBreakPanel = "Ad Break Panel";
inline constexpr const char* kAdBreakButton = "Ad Break Button";

// Made by the match itself, over the whole match canvas.
inline constexpr const char* kFade = "Gameplay Fade";

}  // namespace GameplayNames
