#pragma once

#include <array>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

// The arena of the match, the lobby set and the hunter's waiting room, built from solid blocks.
//
// Layout: a 40 m x 40 m walled square, centred on the world origin. Its ground floor (height 0)
// holds an open courtyard in the middle (x -8..8, z -16..14), a building of rooms and a corridor
// on each side (x beyond +-8) and an arcade under a bridge at each end. The upper floor (height 4)
// is a ring of decks over the two buildings and the two arcades, with a few open-topped rooms and
// a parapet along the courtyard; two ramps climb to it from the courtyard.
//
// Layers (the physics layer of every object):
//   0  Default       nothing of the arena
//   7  hiders        the hiders' colliders (the hunter's sight and hearing mask), not used here
//   8  "Ground"      the arena's walkable floors and ramps: the surfaces a navigation mesh is
//                    baked from (everything under "Arena/Floors" and "Arena/Ramps")
//   9  "Environment" every other solid: walls, pillars, props, and the floors of the lobby set
//                    and the waiting room, which the hunter never walks (they stay out of the
//                    navigation mesh as obstacles only)
// To bake a navigation mesh, take every collider of the two layers as static geometry, mark the
// triangles of kWalkableLayerMask walkable and the rest as obstacles. Walkable surfaces are flat
// boxes whose tops sit exactly at a floor height, and ramps (turned boxes whose local up is the
// walking surface's normal) no steeper than kMaxRampSlopeDegrees.
//
// Every object with a renderer has a collider on the same object. Climbable walls carry "Wall" in
// their names (the wall's parent does, and each of its pieces too).
namespace content {

// The hiders' own objects and colliders.
inline constexpr int kHidersLayer = 7;
inline constexpr int kGroundLayer = 8;
inline constexpr int kEnvironmentLayer = 9;
inline constexpr int kWalkableLayerMask = 1 << kGroundLayer;
inline constexpr int kEnvironmentLayerMask = 1 << kEnvironmentLayer;
// What a camera, a projectile or a line of sight should treat as the level.
inline constexpr int kArenaSolidLayerMask = kWalkableLayerMask | kEnvironmentLayerMask;

// Heights of the walking surfaces, lowest first, metres.
inline constexpr float kGroundFloorHeight = 0.0f;
inline constexpr float kUpperFloorHeight = 4.0f;
inline constexpr std::array<float, 2> kFloorHeights{kGroundFloorHeight, kUpperFloorHeight};
inline constexpr float kUpperDeckThickness = 0.4f;
// Headroom of the ground floor under the decks.
inline constexpr float kGroundCeilingHeight = kUpperFloorHeight - kUpperDeckThickness;

// The inside of the outer walls (characters stay within it), and their height.
inline constexpr engine::Vector3 kArenaMin{-20.0f, 0.0f, -20.0f};
inline constexpr engine::Vector3 kArenaMax{20.0f, 8.0f, 20.0f};
inline constexpr engine::Vector3 kArenaCentre{0.0f, 0.0f, 0.0f};

// A ramp between the floors: the middle of its lower and upper edge on the walking surface.
struct ArenaRamp {
    const char* name;
    engine::Vector3 bottom;
    engine::Vector3 top;
    float width;
};
inline constexpr float kMaxRampSlopeDegrees = 34.0f;
inline constexpr std::array<ArenaRamp, 2> kRamps{{
    {"Ramp North", {0.0f, kGroundFloorHeight, 6.0f}, {0.0f, kUpperFloorHeight, 14.0f}, 3.0f},
    {"Ramp West", {0.0f, kGroundFloorHeight, -8.5f}, {-8.0f, kUpperFloorHeight, -8.5f}, 3.0f},
}};

// Where characters start, at their feet; all of them face +z (yaw 0) into the courtyard.
inline constexpr engine::Vector3 kPlayerHiderSpawn{0.0f, kGroundFloorHeight, 0.0f};
inline constexpr engine::Vector3 kPlayerHunterSpawn{0.0f, kGroundFloorHeight, -12.0f};
inline constexpr engine::Vector3 kHunterSpawn{0.0f, kGroundFloorHeight, -14.0f};
// The three AI hiders: in the courtyard, in a room of the west building, on the east deck.
inline constexpr std::array<engine::Vector3, 3> kAiHiderSpawns{{
    {6.0f, kGroundFloorHeight, 8.0f},
    {-16.5f, kGroundFloorHeight, -10.0f},
    {17.0f, kUpperFloorHeight, 2.0f},
}};

// The player hunter's closed room outside the arena (the middle of its floor).
inline constexpr engine::Vector3 kWaitingRoomPosition{30.0f, 0.0f, -30.0f};

// The lobby: where the lobby figures stand, and the camera pose the set is framed for.
inline constexpr engine::Vector3 kLobbySetPosition{-8.0f, 0.0f, 124.0f};
inline constexpr engine::Vector3 kLobbyCameraPosition{-5.56f, 5.59f, 119.876f};
inline constexpr engine::Vector3 kLobbyCameraEuler{11.239f, -39.487f, -0.784f};
// A spot 7.5 m in front of that camera where a row of figures 6 m long shows whole, feet
// included, and the yaw that turns the row's parent so its figures face the camera with the row
// running across the view (the lobby camera looks down on kLobbySetPosition too steeply to show
// the feet of figures standing there).
inline constexpr engine::Vector3 kLobbyLineupPosition{-10.3f, 0.0f, 125.7f};
inline constexpr float kLobbyLineupYaw = 140.5f;

inline constexpr engine::Color kArenaAmbientLight{0.42f, 0.44f, 0.5f, 1.0f};

// Builds everything under one root object "Arena" (the sun, the floors, ramps, walls, props, the
// lobby set and the waiting room), names layers 8 and 9 and sets the scene's ambient light.
// Returns the root.
engine::GameObject* BuildArena();

}  // namespace content
