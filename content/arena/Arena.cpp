/*
 * Builds the whole arena in code as a tree of named blocks and cylinders: a sunken courtyard
 * between two buildings, a ring of decks and bridges above, and two sets of their own, the lobby
 * stage and the waiting room. BuildArena makes one palette of surfaces and passes it to a builder
 * for each part, and those go through a few small helpers that turn edges and footprints into
 * centres and sizes. The layout is held together by plain coordinates, so floor edges, walls,
 * doorways and props that meet have to be changed together.
 */
#include "content/arena/Arena.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/arena/ArenaPieces.h"
#include "content/arena/SurfaceTextures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kWallThickness = 0.3f;
constexpr float kOuterWallThickness = 0.5f;
// Also sets how far the outer walls reach below the ground floor, so that they cover the edges of
// the slabs.
constexpr float kGroundSlabThickness = 0.5f;
constexpr float kParapetHeight = 1.1f;
constexpr float kUpperRoomWallHeight = 3.0f;
// Handed to every ramp in the table; the ramps' own data gives only their ends and width.
constexpr float kRampThickness = 0.4f;

Surface MakeSurface(const std::string& name, std::shared_ptr<engine::Texture2D> texture, float tileSize) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Lit"));
    material->SetName(name);
    // White leaves the texture's colours as they are, since the material colour tints it.
    material->SetColor(Color::white());
    material->SetMainTexture(std::move(texture));
    return {material, tileSize};
}

// Every surface of the arena and its sets: enough colours and patterns that a painted hider
// finds something to blend into on every floor.
struct Palette {
    // Several surfaces serve more than one purpose: the arcade flagstones also cover the fountain
    // basin, the oak boards three tables, the red brick a chimney and the lavender wallpaper the
    // lookout. A change to one shows up in all those places.
    Surface courtyardFloor, arcadeFloor, lightWoodFloor, blueTileFloor, greenCheckerFloor, terrazzoFloor,
        warmTileFloor, darkWoodFloor, dottedFloor, stripedFloor;
    Surface deckConcrete, deckBoards, bridgeStripes, rampStripes;
    Surface outerBrick, westFacade, eastFacade, westWallpaper, eastPlaster, upperBrick, parapet, pillar;
    Surface crate, darkWood, fabric, metal, grass, redBarrel, blueBarrel, muralDots, muralZigZag;
    Surface lobbyFloor, lobbyStripes, lobbyDots, lobbyZigZag, lobbyGold, waitingFloor, waitingWall;

    // Each entry gives the same string to the material and to its texture, then the pattern's
    // colours in the range 0 to 1, and last the tile size, which goes into the surface beside the
    // material.
    Palette() {
        courtyardFloor = MakeSurface(
            "Courtyard Checkers",
            CheckerTexture("Courtyard Checkers", {0.78f, 0.42f, 0.3f}, {0.93f, 0.87f, 0.74f}), 3.0f);
        arcadeFloor = MakeSurface(
            "Arcade Flagstones",
            TileTexture("Arcade Flagstones", {0.7f, 0.7f, 0.66f}, {0.45f, 0.45f, 0.43f}, 2), 2.0f);
        lightWoodFloor = MakeSurface(
            "Oak Boards", WoodTexture("Oak Boards", {0.78f, 0.57f, 0.34f}, {0.45f, 0.28f, 0.15f}), 2.0f);
        blueTileFloor = MakeSurface(
            "Blue Tiles", TileTexture("Blue Tiles", {0.35f, 0.6f, 0.8f}, {0.9f, 0.92f, 0.95f}), 1.6f);
        greenCheckerFloor = MakeSurface(
            "Green Checkers", CheckerTexture("Green Checkers", {0.35f, 0.6f, 0.35f}, {0.9f, 0.92f, 0.85f}, 4),
            2.0f);
        terrazzoFloor = MakeSurface(
            "Terrazzo", SpeckleTexture("Terrazzo", {0.85f, 0.82f, 0.76f}, {0.4f, 0.35f, 0.45f}, 0.18f), 1.5f);
        warmTileFloor = MakeSurface(
            "Amber Tiles", TileTexture("Amber Tiles", {0.9f, 0.65f, 0.35f}, {0.95f, 0.9f, 0.8f}), 1.2f);
        darkWoodFloor = MakeSurface(
            "Walnut Boards", WoodTexture("Walnut Boards", {0.5f, 0.32f, 0.2f}, {0.28f, 0.16f, 0.08f}), 2.0f);
        dottedFloor = MakeSurface(
            "Polka Floor", DotTexture("Polka Floor", {0.95f, 0.85f, 0.55f}, {0.85f, 0.35f, 0.3f}), 1.5f);
        stripedFloor = MakeSurface(
            "Sky Stripes", StripeTexture("Sky Stripes", {0.55f, 0.75f, 0.85f}, {0.95f, 0.95f, 0.9f}), 2.0f);

        deckConcrete = MakeSurface(
            "Deck Concrete",
            SpeckleTexture("Deck Concrete", {0.66f, 0.66f, 0.68f}, {0.45f, 0.45f, 0.5f}, 0.25f), 2.0f);
        deckBoards = MakeSurface(
            "Deck Boards", WoodTexture("Deck Boards", {0.72f, 0.6f, 0.45f}, {0.5f, 0.38f, 0.27f}, 6), 3.0f);
        bridgeStripes = MakeSurface(
            "Bridge Stripes",
            StripeTexture("Bridge Stripes", {0.95f, 0.8f, 0.3f}, {0.3f, 0.3f, 0.35f}, 2, true), 2.0f);
        rampStripes = MakeSurface(
            "Ramp Stripes", StripeTexture("Ramp Stripes", {0.95f, 0.55f, 0.2f}, {0.98f, 0.95f, 0.9f}), 1.5f);

        outerBrick = MakeSurface(
            "Red Brick", BrickTexture("Red Brick", {0.72f, 0.3f, 0.22f}, {0.85f, 0.82f, 0.78f}), 1.0f);
        westFacade = MakeSurface(
            "Sand Brick", BrickTexture("Sand Brick", {0.88f, 0.78f, 0.5f}, {0.6f, 0.55f, 0.45f}), 1.0f);
        eastFacade =
            MakeSurface("Teal Stripes",
                        StripeTexture("Teal Stripes", {0.2f, 0.55f, 0.55f}, {0.85f, 0.9f, 0.85f}, 3), 2.0f);
        westWallpaper = MakeSurface(
            "Lavender Wallpaper",
            StripeTexture("Lavender Wallpaper", {0.7f, 0.6f, 0.85f}, {0.82f, 0.75f, 0.92f}, 4), 2.0f);
        eastPlaster = MakeSurface(
            "Mint Plaster", SpeckleTexture("Mint Plaster", {0.6f, 0.85f, 0.72f}, {0.5f, 0.72f, 0.6f}, 0.15f),
            1.0f);
        upperBrick = MakeSurface(
            "Blue Brick", BrickTexture("Blue Brick", {0.35f, 0.5f, 0.75f}, {0.85f, 0.85f, 0.88f}), 1.0f);
        parapet = MakeSurface(
            "White Concrete",
            SpeckleTexture("White Concrete", {0.92f, 0.92f, 0.9f}, {0.75f, 0.75f, 0.75f}, 0.2f), 1.0f);
        pillar = MakeSurface(
            "Stone", SpeckleTexture("Stone", {0.78f, 0.74f, 0.68f}, {0.55f, 0.52f, 0.5f}, 0.3f), 1.0f);

        crate = MakeSurface("Crate Pine",
                            WoodTexture("Crate Pine", {0.82f, 0.65f, 0.4f}, {0.55f, 0.38f, 0.2f}, 3), 1.2f);
        darkWood = MakeSurface("Dark Wood",
                               WoodTexture("Dark Wood", {0.45f, 0.3f, 0.2f}, {0.25f, 0.15f, 0.1f}, 4), 1.5f);
        fabric = MakeSurface("Plaid", CheckerTexture("Plaid", {0.7f, 0.25f, 0.3f}, {0.55f, 0.18f, 0.22f}, 8),
                             0.6f);
        metal =
            MakeSurface("Steel", StripeTexture("Steel", {0.55f, 0.6f, 0.65f}, {0.45f, 0.5f, 0.55f}, 8), 1.0f);
        grass = MakeSurface("Grass", SpeckleTexture("Grass", {0.3f, 0.6f, 0.25f}, {0.2f, 0.45f, 0.15f}, 0.3f),
                            1.0f);
        redBarrel = MakeSurface(
            "Red Paint", SpeckleTexture("Red Paint", {0.8f, 0.2f, 0.18f}, {0.6f, 0.12f, 0.1f}, 0.1f), 1.0f);
        blueBarrel = MakeSurface(
            "Blue Bands", StripeTexture("Blue Bands", {0.2f, 0.35f, 0.75f}, {0.85f, 0.85f, 0.9f}, 2), 1.0f);
        muralDots =
            MakeSurface("Pink Dots", DotTexture("Pink Dots", {0.95f, 0.45f, 0.6f}, {1.0f, 0.9f, 0.3f}), 1.0f);
        muralZigZag = MakeSurface(
            "Zig Zag",
            ZigZagTexture("Zig Zag", {0.2f, 0.7f, 0.75f}, {0.95f, 0.6f, 0.2f}, {0.55f, 0.3f, 0.7f}), 2.0f);

        lobbyFloor =
            MakeSurface("Stage Checkers",
                        CheckerTexture("Stage Checkers", {0.35f, 0.2f, 0.5f}, {0.95f, 0.8f, 0.35f}), 4.0f);
        lobbyStripes = MakeSurface(
            "Stage Stripes",
            StripeTexture("Stage Stripes", {0.6f, 0.2f, 0.6f}, {0.9f, 0.45f, 0.75f}, 3, true), 3.0f);
        lobbyDots = MakeSurface("Stage Dots",
                                DotTexture("Stage Dots", {0.15f, 0.2f, 0.45f}, {0.95f, 0.85f, 0.3f}), 2.0f);
        lobbyZigZag = MakeSurface(
            "Stage Zig Zag",
            ZigZagTexture("Stage Zig Zag", {0.95f, 0.35f, 0.35f}, {1.0f, 0.75f, 0.3f}, {0.3f, 0.65f, 0.9f}),
            3.0f);
        lobbyGold =
            MakeSurface("Stage Gold",
                        SpeckleTexture("Stage Gold", {0.95f, 0.75f, 0.3f}, {1.0f, 0.92f, 0.6f}, 0.2f), 1.0f);
        waitingFloor = MakeSurface(
            "Grey Tiles", TileTexture("Grey Tiles", {0.5f, 0.52f, 0.55f}, {0.35f, 0.36f, 0.38f}), 1.0f);
        waitingWall = MakeSurface(
            "Grey Plaster", SpeckleTexture("Grey Plaster", {0.62f, 0.6f, 0.56f}, {0.5f, 0.48f, 0.45f}, 0.15f),
            1.0f);
    }
};

Transform* Group(const std::string& name, Transform* parent) {
    // Nothing moves a group after this, so pieces placed under one can be given in arena
    // coordinates.
    return GameObject::Create(name, parent)->transform();
}

// A level slab covering x0..x1 and z0..z1 whose top lies at `top`.
GameObject* Slab(const std::string& name, Transform* parent, float x0, float x1, float z0, float z1,
                 float top, float thickness, const Surface& surface, int layer) {
    // Edges become a centre and a size: the west deck, x from -20 to -8 and z from -20 to 20, is
    // centred on x = -14, z = 0 and measures 12 by 40. The lower edge must come first on each
    // axis, or the size turns negative.
    return SolidBlock(name, parent, Vector3((x0 + x1) * 0.5f, top - thickness * 0.5f, (z0 + z1) * 0.5f),
                      Vector3(x1 - x0, thickness, z1 - z0), surface, layer);
}

// `from` and `to` are x and z of the wall's centre line. A doorway is a pair of distances along
// the wall from `from`: on a wall that starts at z = -20, {6, 8} is an opening from z = -14 to z =
// -12. Moving the start of a wall therefore moves its doorways too.
GameObject* Wall(const std::string& name, Transform* parent, Vector2 from, Vector2 to, float base,
                 float height, std::initializer_list<Doorway> doorways, const Surface& surface,
                 float thickness = kWallThickness) {
    std::vector<Doorway> gaps(doorways);
    return WallLine(name, parent, from, to, base, height, thickness, gaps, surface, kEnvironmentLayer);
}

// A box resting on a floor: `footprint` is its centre on the floor, `size` its extent.
GameObject* Prop(const std::string& name, Transform* parent, Vector3 footprint, Vector3 size,
                 const Surface& surface) {
    // The block is placed by its centre, so it is lifted by half its height: a crate 1.2 high
    // stands with its centre 0.6 above the floor. To stack a prop, add the height of the one below
    // to the footprint.
    return SolidBlock(name, parent, footprint + Vector3(0.0f, size.y * 0.5f, 0.0f), size, surface,
                      kEnvironmentLayer);
}

GameObject* Barrel(const std::string& name, Transform* parent, Vector3 footprint, const Surface& surface) {
    return SolidCylinder(name, parent, footprint, 0.8f, 1.1f, surface, kEnvironmentLayer);
}

void BuildSun(Transform* root) {
    auto* sun = GameObject::Create("Sun", root);
    // Pitched 50 degrees and turned 30 to one side, so the light falls at a slant across the
    // courtyard instead of along its walls.
    sun->transform()->SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = Color(1.0f, 0.96f, 0.88f);
    light->intensity = 0.9f;
}

void BuildFloors(Transform* root, const Palette& p) {
    // The ground slabs cover x and z from -20 to 20 once, without gaps or overlaps. Two tops at
    // the same height in the same place would flicker, so moving an edge means moving its
    // neighbour's as well.
    Transform* floors = Group("Floors", root);
    const float g = kGroundFloorHeight, t = kGroundSlabThickness;
    // Ground floor: the courtyard, the two arcades, and each building's rooms and corridor.
    Slab("Courtyard Floor", floors, -8, 8, -16, 14, g, t, p.courtyardFloor, kGroundLayer);
    Slab("North Arcade Floor", floors, -8, 8, 14, 20, g, t, p.arcadeFloor, kGroundLayer);
    Slab("South Arcade Floor", floors, -8, 8, -20, -16, g, t, p.arcadeFloor, kGroundLayer);
    // The seams between the rooms lie under the walls built later, at x = -13, -8, 8 and 14 and at
    // z = -7, 0 and 6, which hides the change of pattern.
    Slab("West Corridor Floor", floors, -13, -8, -20, 20, g, t, p.terrazzoFloor, kGroundLayer);
    Slab("West South Room Floor", floors, -20, -13, -20, -7, g, t, p.lightWoodFloor, kGroundLayer);
    Slab("West Middle Room Floor", floors, -20, -13, -7, 6, g, t, p.blueTileFloor, kGroundLayer);
    Slab("West North Room Floor", floors, -20, -13, 6, 20, g, t, p.greenCheckerFloor, kGroundLayer);
    Slab("East South Room Floor", floors, 8, 14, -20, 0, g, t, p.warmTileFloor, kGroundLayer);
    Slab("East Far South Room Floor", floors, 14, 20, -20, 0, g, t, p.darkWoodFloor, kGroundLayer);
    Slab("East North Room Floor", floors, 8, 14, 0, 20, g, t, p.dottedFloor, kGroundLayer);
    Slab("East Far North Room Floor", floors, 14, 20, 0, 20, g, t, p.stripedFloor, kGroundLayer);

    // Upper floor: a ring of decks over the buildings and bridges over the arcades.
    const float u = kUpperFloorHeight, d = kUpperDeckThickness;
    // The decks run the full length and the bridges only span x from -8 to 8 between them, so the
    // pieces meet without overlapping and the courtyard stays open to the sky.
    Slab("West Deck", floors, -20, -8, -20, 20, u, d, p.deckConcrete, kGroundLayer);
    Slab("East Deck", floors, 8, 20, -20, 20, u, d, p.deckBoards, kGroundLayer);
    Slab("North Bridge", floors, -8, 8, 14, 20, u, d, p.bridgeStripes, kGroundLayer);
    Slab("South Bridge", floors, -8, 8, -20, -16, u, d, p.bridgeStripes, kGroundLayer);
}

void BuildRamps(Transform* root, const Palette& p) {
    Transform* ramps = Group("Ramps", root);
    // The ramps come from a shared table. The gaps in the upper parapets are written out by hand,
    // so a ramp whose top moves needs its gap moved too.
    for (const ArenaRamp& ramp : kRamps)
        RampBlock(ramp.name, ramps, ramp.bottom, ramp.top, ramp.width, kRampThickness, p.rampStripes,
                  kGroundLayer);
}

void BuildOuterWalls(Transform* walls, const Palette& p) {
    // The walls start at the underside of the ground slabs, and the height is worked out from
    // there, so their tops stay at kArenaMax.y whatever the slab thickness is.
    const float base = kGroundFloorHeight - kGroundSlabThickness;
    const float height = kArenaMax.y - base;
    // With an edge at 20 the centre line is at 20.25 and the corner at 20.5, which puts the inner
    // face exactly on the edge. Both values come from x but are used for z as well, and mirrored
    // by sign, so the arena has to be square and centred on the origin.
    const float c = kArenaMax.x + kOuterWallThickness * 0.5f;  // centre line of each wall
    const float e = kArenaMax.x + kOuterWallThickness;         // the north and south walls cover the corners
    Wall("Outer Wall North", walls, {-e, c}, {e, c}, base, height, {}, p.outerBrick, kOuterWallThickness);
    Wall("Outer Wall South", walls, {-e, -c}, {e, -c}, base, height, {}, p.outerBrick, kOuterWallThickness);
    // The east and west walls stop at the arena's edge, because the other two already fill the
    // corners; longer ones would overlap them there.
    Wall("Outer Wall East", walls, {c, -kArenaMax.z}, {c, kArenaMax.z}, base, height, {}, p.outerBrick,
         kOuterWallThickness);
    Wall("Outer Wall West", walls, {-c, -kArenaMax.z}, {-c, kArenaMax.z}, base, height, {}, p.outerBrick,
         kOuterWallThickness);
}

void BuildGroundWalls(Transform* walls, const Palette& p) {
    const float g = kGroundFloorHeight, h = kGroundCeilingHeight - kGroundFloorHeight;
    // West building: a facade on the courtyard, a corridor behind it and three rooms.
    Wall("West Facade Wall", walls, {-8, -20}, {-8, 20}, g, h, {{6, 8}, {19, 21}, {29, 31}}, p.westFacade);
    // One doorway for each room behind the corridor: z from -15 to -13 into the south room, -2 to
    // 0 into the middle one and 12 to 14 into the north one.
    Wall("West Corridor Wall", walls, {-13, -20}, {-13, 20}, g, h, {{5, 7}, {18, 20}, {32, 34}},
         p.westWallpaper);
    // The south and middle rooms have no door between them, while the next wall opens at x from
    // -17 to -15, so the middle and north rooms also connect directly.
    Wall("West Room Wall South", walls, {-20, -7}, {-13, -7}, g, h, {}, p.westWallpaper);
    Wall("West Room Wall North", walls, {-20, 6}, {-13, 6}, g, h, {{3, 5}}, p.westWallpaper);
    // East building: four rooms behind a facade.
    Wall("East Facade Wall", walls, {8, -20}, {8, 20}, g, h, {{11, 13}, {23, 25}, {35, 37}}, p.eastFacade);
    // The wall crosses both pairs of rooms, with an opening on each side of the split at x = 14: x
    // from 10 to 12 for the near rooms and 16 to 18 for the far ones.
    Wall("East Cross Wall", walls, {8, 0}, {20, 0}, g, h, {{2, 4}, {8, 10}}, p.eastPlaster);
    // The facade's doorways lead only into the near rooms, so the far rooms are entered through
    // this wall, the one after it, or the cross wall between them.
    Wall("East Split Wall South", walls, {14, -20}, {14, 0}, g, h, {{6, 8}}, p.eastPlaster);
    Wall("East Split Wall North", walls, {14, 0}, {14, 20}, g, h, {{10, 12}}, p.eastPlaster);
    // A free-standing mural in the courtyard.
    Wall("Courtyard Mural Wall", walls, {-5.5f, -3}, {-1.5f, -3}, g, 2.4f, {}, p.muralZigZag);
}

void BuildUpperWalls(Transform* walls, const Palette& p) {
    const float u = kUpperFloorHeight;
    // Parapets along the courtyard, open where the ramps arrive.
    const float in = kWallThickness * 0.5f;
    // The ends at -16.3 and 14.3 run past the courtyard by one wall thickness to close the corners
    // with the bridge parapets. Counted from -16.3, the gap lies at z from -10.5 to -6.5.
    Wall("West Deck Parapet Wall", walls, {-8 - in, -16.3f}, {-8 - in, 14.3f}, u, kParapetHeight,
         {{5.8f, 9.8f}}, p.parapet);
    Wall("East Deck Parapet Wall", walls, {8 + in, -16.3f}, {8 + in, 14.3f}, u, kParapetHeight, {},
         p.parapet);
    // The gap is at x from -2 to 2. The bench and planter on this bridge stand clear of it, at x
    // from 4 to 6 and from -6.2 to -3.8.
    Wall("North Bridge Parapet Wall", walls, {-8, 14 + in}, {8, 14 + in}, u, kParapetHeight, {{6, 10}},
         p.parapet);
    Wall("South Bridge Parapet Wall", walls, {-8, -16 - in}, {8, -16 - in}, u, kParapetHeight, {}, p.parapet);
    // The loft on the west deck and the lookout on the east deck: rooms without roofs.
    const float h = kUpperRoomWallHeight;
    // Three walls make the loft, whose west side is the deck's own edge at x = -20. It has two
    // ways in: z from 0 to 2 here and x from -17 to -15 in the south wall.
    Wall("Loft Wall East", walls, {-13, -4}, {-13, 6}, u, h, {{4, 6}}, p.upperBrick);
    Wall("Loft Wall South", walls, {-20, -4}, {-13, -4}, u, h, {{3, 5}}, p.upperBrick);
    Wall("Loft Wall North", walls, {-20, 6}, {-13, 6}, u, h, {}, p.upperBrick);
    // The lookout is built the same way against the east edge, with openings at z from -10 to -8
    // here and x from 16 to 18 in its south wall.
    Wall("Lookout Wall West", walls, {13, -14}, {13, -4}, u, h, {{4, 6}}, p.westWallpaper);
    Wall("Lookout Wall North", walls, {13, -4}, {20, -4}, u, h, {}, p.westWallpaper);
    Wall("Lookout Wall South", walls, {13, -14}, {20, -14}, u, h, {{3, 5}}, p.westWallpaper);
    Wall("Billboard Wall", walls, {10, 10}, {16, 10}, u, h, {}, p.muralDots);
}

void BuildPillars(Transform* root, const Palette& p) {
    Transform* pillars = Group("Pillars", root);
    const float h = kGroundCeilingHeight - kGroundFloorHeight;
    // The counter runs on through both rows, so the names stay unique: 1 to 4 in the north arcade
    // and 5 to 8 in the south one.
    int n = 0;
    for (float x : {-6.0f, -3.0f, 3.0f, 6.0f})
        SolidCylinder("Arcade Pillar " + std::to_string(++n), pillars, {x, kGroundFloorHeight, 14.6f}, 0.6f,
                      h, p.pillar, kEnvironmentLayer, 0.3f);
    for (float x : {-6.0f, -2.0f, 2.0f, 6.0f})
        SolidCylinder("Arcade Pillar " + std::to_string(++n), pillars, {x, kGroundFloorHeight, -16.6f}, 0.6f,
                      h, p.pillar, kEnvironmentLayer, 0.3f);
}

void BuildGroundProps(Transform* props, const Palette& p) {
    const float g = kGroundFloorHeight;
    // Courtyard.
    SolidCylinder("Fountain Basin", props, {4, g, -3}, 3.0f, 0.6f, p.arcadeFloor, kEnvironmentLayer);
    // Starts 0.6 up, on top of the basin; a change to the basin's height has to be repeated here.
    SolidCylinder("Fountain Spout", props, {4, g + 0.6f, -3}, 0.5f, 1.4f, p.blueBarrel, kEnvironmentLayer);
    Prop("Courtyard Planter West", props, {-5, g, 4}, {2.4f, 0.8f, 1.0f}, p.grass);
    Prop("Courtyard Planter North", props, {5.5f, g, 12}, {2.4f, 0.8f, 1.0f}, p.grass);
    Prop("Courtyard Bench North", props, {-3.5f, g, 9.5f}, {2.0f, 0.5f, 0.6f}, p.darkWood);
    Prop("Courtyard Bench South", props, {3.5f, g, -6.5f}, {2.0f, 0.5f, 0.6f}, p.darkWood);
    Prop("Courtyard Crate 1", props, {5.6f, g, -12.5f}, {1.2f, 1.2f, 1.2f}, p.crate);
    Prop("Courtyard Crate 2", props, {6.8f, g, -12.5f}, {1.2f, 1.2f, 1.2f}, p.crate);
    // The two crates below touch at x = 6.2, so this one rests half on each, raised by their
    // height of 1.2.
    Prop("Courtyard Crate 3", props, {6.2f, g + 1.2f, -12.5f}, {1.2f, 1.2f, 1.2f}, p.crate);
    // The player hider benchmark starts beside the west facade at z = 5 and walks to 8.5, between
    // this crate, which ends at z = 3.6, and the doorway that begins at z = 9. Moving either one
    // can put an obstacle or an opening into that walk.
    Prop("Courtyard Crate 4", props, {-6.8f, g, 3.0f}, {1.2f, 1.2f, 1.2f}, p.crate);
    Barrel("Courtyard Barrel 1", props, {-6.6f, g, -14}, p.redBarrel);
    Barrel("Courtyard Barrel 2", props, {-5.7f, g, -14.6f}, p.blueBarrel);
    Barrel("Courtyard Barrel 3", props, {7, g, -2}, p.redBarrel);
    // Arcades.
    Prop("North Arcade Crate 1", props, {-6, g, 18.5f}, {1.2f, 1.2f, 1.2f}, p.crate);
    Prop("North Arcade Crate 2", props, {5.5f, g, 18.8f}, {1.2f, 1.2f, 1.2f}, p.crate);
    Prop("North Arcade Cart", props, {2, g, 18.5f}, {2.0f, 1.0f, 1.2f}, p.metal);
    Barrel("South Arcade Barrel 1", props, {6.5f, g, -18.8f}, p.blueBarrel);
    Barrel("South Arcade Barrel 2", props, {5.6f, g, -19.2f}, p.redBarrel);
    Prop("South Arcade Table", props, {-4, g, -18.5f}, {1.8f, 0.8f, 1.0f}, p.lightWoodFloor);
    // West building.
    Prop("West South Bookshelf", props, {-19.5f, g, -16}, {0.6f, 2.2f, 3.0f}, p.darkWood);
    Prop("West South Sofa", props, {-16.5f, g, -19.3f}, {3.0f, 0.9f, 1.0f}, p.fabric);
    Prop("West South Table", props, {-15.5f, g, -14}, {1.8f, 0.8f, 1.0f}, p.lightWoodFloor);
    // Lockers 0.8 wide are set 0.8 apart, so their sides meet without overlapping: this one ends
    // at z = -2.6, where the next begins. The three in the east building follow the same spacing.
    Prop("West Middle Locker 1", props, {-19.6f, g, -3}, {0.7f, 2.0f, 0.8f}, p.metal);
    Prop("West Middle Locker 2", props, {-19.6f, g, -2.2f}, {0.7f, 2.0f, 0.8f}, p.metal);
    Prop("West Middle Crate 1", props, {-15, g, 3}, {1.2f, 1.2f, 1.2f}, p.crate);
    // Leaves a gap of 0.1 to the larger crate, whose side is at x = -15.6.
    Prop("West Middle Crate 2", props, {-16.2f, g, 3.4f}, {1.0f, 1.0f, 1.0f}, p.crate);
    Prop("West North Desk", props, {-17, g, 18.8f}, {2.5f, 0.8f, 1.2f}, p.darkWood);
    Prop("West North Cabinet", props, {-19.5f, g, 10}, {0.8f, 1.8f, 2.0f}, p.darkWood);
    Prop("West North Armchair", props, {-15, g, 14}, {1.0f, 1.0f, 1.0f}, p.fabric);
    Barrel("West Corridor Barrel 1", props, {-9, g, 16}, p.redBarrel);
    Barrel("West Corridor Barrel 2", props, {-12.3f, g, -18.5f}, p.blueBarrel);
    // East building.
    Prop("East South Crate 1", props, {10, g, -18.5f}, {1.2f, 1.2f, 1.2f}, p.crate);
    Prop("East South Crate 2", props, {11.2f, g, -18.5f}, {1.2f, 1.2f, 1.2f}, p.crate);
    Prop("East South Crate 3", props, {10.6f, g + 1.2f, -18.5f}, {1.2f, 1.2f, 1.2f}, p.crate);
    Prop("East South Workbench", props, {12.8f, g, -5}, {1.0f, 0.9f, 2.5f}, p.darkWood);
    Prop("East Far South Locker 1", props, {19.6f, g, -18}, {0.7f, 2.0f, 0.8f}, p.metal);
    Prop("East Far South Locker 2", props, {19.6f, g, -17.2f}, {0.7f, 2.0f, 0.8f}, p.metal);
    Prop("East Far South Locker 3", props, {19.6f, g, -16.4f}, {0.7f, 2.0f, 0.8f}, p.metal);
    Prop("East Far South Sofa", props, {19.3f, g, -8}, {1.0f, 0.9f, 3.0f}, p.fabric);
    // Reaches x = 13.7, just short of the split wall's face at 13.85, and begins at z = 15.5, well
    // past that wall's doorway.
    Prop("East North Shelf", props, {13.4f, g, 17}, {0.6f, 2.2f, 3.0f}, p.darkWood);
    Prop("East North Crate 1", props, {10, g, 6}, {1.2f, 1.2f, 1.2f}, p.crate);
    Prop("East North Crate 2", props, {9, g, 7.2f}, {1.0f, 1.0f, 1.0f}, p.crate);
    Prop("East Far North Table", props, {17, g, 15}, {2.0f, 0.8f, 1.2f}, p.lightWoodFloor);
    Barrel("East Far North Barrel 1", props, {19, g, 5}, p.redBarrel);
    Barrel("East Far North Barrel 2", props, {19, g, 6}, p.blueBarrel);
}

void BuildUpperProps(Transform* props, const Palette& p) {
    const float u = kUpperFloorHeight;
    Prop("Loft Sofa", props, {-19.3f, u, 1}, {1.0f, 0.9f, 3.0f}, p.fabric);
    // Its back is at z = 5.8 and the face of the north loft wall at 5.85, so the two don't share a
    // plane.
    Prop("Loft Shelf", props, {-16, u, 5.5f}, {3.0f, 2.2f, 0.6f}, p.crate);
    Prop("West Deck Crate 1", props, {-18, u, -17}, {1.2f, 1.2f, 1.2f}, p.crate);
    Prop("West Deck Crate 2", props, {-16.8f, u, -17}, {1.2f, 1.2f, 1.2f}, p.crate);
    Prop("West Deck Planter", props, {-11, u, 12}, {1.0f, 0.8f, 2.4f}, p.grass);
    // Ends at z = -13.7, short of the parapet gap that starts at z = -10.5, which keeps the way
    // onto the deck free.
    Prop("West Deck Bench", props, {-10, u, -14}, {2.0f, 0.5f, 0.6f}, p.darkWood);
    Prop("West Deck Chimney", props, {-18.5f, u, 16}, {1.2f, 3.0f, 1.2f}, p.outerBrick);
    Prop("Lookout Crate", props, {19, u, -13}, {1.0f, 1.0f, 1.0f}, p.crate);
    Prop("Lookout Table", props, {16, u, -7}, {1.5f, 0.8f, 1.5f}, p.darkWood);
    Prop("East Deck Planter", props, {11, u, -1}, {1.0f, 0.8f, 2.4f}, p.grass);
    Barrel("East Deck Barrel 1", props, {9.5f, u, 16}, p.redBarrel);
    Barrel("East Deck Barrel 2", props, {10.3f, u, 16.6f}, p.blueBarrel);
    Prop("East Deck Crate", props, {18.5f, u, 17}, {1.2f, 1.2f, 1.2f}, p.crate);
    Prop("North Bridge Bench", props, {5, u, 19.3f}, {2.0f, 0.5f, 0.6f}, p.darkWood);
    Prop("North Bridge Planter", props, {-5, u, 19.2f}, {2.4f, 0.8f, 1.0f}, p.grass);
    Prop("South Bridge Crate", props, {3, u, -18.5f}, {1.2f, 1.2f, 1.2f}, p.crate);
    Barrel("South Bridge Barrel", props, {-4, u, -18.8f}, p.redBarrel);
}

// A stage for the lobby figures, framed by the lobby camera: a wide floor under its whole view
// and an arc of tall patterned panels around the camera that fills the view above the floor.
void BuildLobbySet(Transform* root, const Palette& p) {
    Transform* set = Group("Lobby Set", root);
    // The camera's position brought down to floor height. Floor, panels and pedestals are all
    // measured from this point, so the stage follows when the camera's constants change.
    const Vector3 eye(kLobbyCameraPosition.x, kGroundFloorHeight, kLobbyCameraPosition.z);
    // A square of 44 by 44, pushed towards negative x and positive z instead of centred on the
    // camera. It is on the environment layer, unlike the arena's floors, which are on the ground
    // layer.
    Slab("Lobby Stage Floor", set, eye.x - 30, eye.x + 14, eye.z - 9, eye.z + 35, kGroundFloorHeight,
         kGroundSlabThickness, p.lobbyFloor, kEnvironmentLayer);
    const Surface* panels[3] = {&p.lobbyStripes, &p.lobbyDots, &p.lobbyZigZag};
    const float radius = 17.0f, step = 10.0f;
    // The side of a polygon drawn around a circle of radius 17 with a side every 10 degrees: 2 *
    // 17 * tan(5 degrees) is about 2.97. The extra 0.2 makes neighbouring panels overlap, so no
    // slits show between them.
    const float width = 2.0f * radius * std::tan(step * 0.5f * engine::Mathf::Deg2Rad) + 0.2f;
    for (int i = 0; i < 13; ++i) {
        // The thirteen panels run from 60 degrees left of the camera's heading to 60 degrees
        // right, and the seventh, i = 6, stands straight ahead.
        float yaw = kLobbyCameraEuler.y - 60.0f + step * static_cast<float>(i);
        Quaternion facing = Quaternion::Euler(0.0f, yaw, 0.0f);
        // The turn is about the vertical axis alone, so the 8 remains a height. With panels 16
        // tall that puts their lower edge on the floor.
        Vector3 centre = eye + facing * Vector3(0.0f, 8.0f, radius);
        SolidBlock("Lobby Backdrop Panel " + std::to_string(i + 1), set, centre, Vector3(width, 16.0f, 0.4f),
                   facing, *panels[i % 3], kEnvironmentLayer);
    }
    for (int i = 0; i < 4; ++i) {
        // The pedestals stand at -30, -10, 10 and 30 degrees from the camera's heading, two on
        // each side of the middle, and 5 in front of the backdrop's centre line.
        Quaternion facing =
            Quaternion::Euler(0.0f, kLobbyCameraEuler.y - 30.0f + 20.0f * static_cast<float>(i), 0.0f);
        SolidCylinder("Lobby Pedestal " + std::to_string(i + 1), set, eye + facing * Vector3(0, 0, 12.0f),
                      1.4f, 1.2f, p.lobbyGold, kEnvironmentLayer);
    }
}

// A closed room outside the arena where the player hunter waits while the hiders hide.
void BuildWaitingRoom(Transform* root, const Palette& p) {
    Transform* room = Group("Waiting Room Set", root);
    const Vector3 c = kWaitingRoomPosition;
    // The room is 8 by 8 inside. Wall centre lines lie at 4.15, so the inner faces are at 4, and
    // the outer edge is at 4.3, where floor and ceiling end too.
    const float half = 4.0f, h = 3.6f, t = kWallThickness, w = half + t * 0.5f, e = half + t;
    Slab("Waiting Room Floor", room, c.x - e, c.x + e, c.z - e, c.z + e, c.y, kGroundSlabThickness,
         p.waitingFloor, kEnvironmentLayer);
    Wall("Waiting Room Wall North", room, {c.x - e, c.z + w}, {c.x + e, c.z + w}, c.y, h, {}, p.waitingWall);
    Wall("Waiting Room Wall South", room, {c.x - e, c.z - w}, {c.x + e, c.z - w}, c.y, h, {}, p.waitingWall);
    // These two walls stop at the inner edge because the north and south ones fill the corners, as
    // with the arena's outer walls.
    Wall("Waiting Room Wall East", room, {c.x + w, c.z - half}, {c.x + w, c.z + half}, c.y, h, {},
         p.waitingWall);
    Wall("Waiting Room Wall West", room, {c.x - w, c.z - half}, {c.x - w, c.z + half}, c.y, h, {},
         p.waitingWall);
    // A slab is given by its top, so the ceiling's thickness of 0.3 is added to the wall height:
    // its underside then rests on the walls at 3.6 and the room is closed.
    Slab("Waiting Room Ceiling", room, c.x - e, c.x + e, c.z - e, c.z + e, c.y + h + 0.3f, 0.3f,
         p.waitingWall, kEnvironmentLayer);
    Prop("Waiting Room Bench", room, c + Vector3(0, 0, -3.4f), {3.0f, 0.5f, 0.7f}, p.darkWood);
    // The poster is 0.1 thick and centred 0.05 inside the room, so its back touches the north
    // wall's face and its front stands out from it. It hangs from 1.0 to 2.6 above the floor.
    SolidBlock("Waiting Room Poster", room, c + Vector3(0, 1.8f, half - 0.05f), {2.4f, 1.6f, 0.1f},
               p.muralZigZag, kEnvironmentLayer);
}

}  // namespace

GameObject* BuildArena() {
    engine::LayerMask::SetLayerName(kGroundLayer, "Ground");
    engine::LayerMask::SetLayerName(kEnvironmentLayer, "Environment");
    engine::RenderSettings::SetAmbientLight(kArenaAmbientLight);

    // The palette lasts only for this call. Its materials are shared pointers, so each one lives
    // on for as long as a piece holds it.
    const Palette palette;
    auto* arena = GameObject::Create("Arena");
    Transform* root = arena->transform();
    BuildSun(root);
    BuildFloors(root, palette);
    BuildRamps(root, palette);
    // Made here and not in a builder because three of them fill it; the props group below is
    // shared by two in the same way.
    Transform* walls = Group("Walls", root);
    BuildOuterWalls(walls, palette);
    BuildGroundWalls(walls, palette);
    BuildUpperWalls(walls, palette);
    BuildPillars(root, palette);
    Transform* props = Group("Props", root);
    BuildGroundProps(props, palette);
    BuildUpperProps(props, palette);
    // The lobby and the waiting room hang under the same root, so the returned object holds them
    // as well as the arena itself.
    BuildLobbySet(root, palette);
    BuildWaitingRoom(root, palette);
    return arena;
}

}  // namespace content
