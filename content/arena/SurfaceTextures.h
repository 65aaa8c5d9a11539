#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

// Procedural surface patterns for the arena and its sets. Every texture is square, tiles without
// a seam, is sRGB with a mip chain and trilinear filtering, and is the same on every run (the
// patterns use their own hash, never the game's random source).
namespace content {

// `cells` x `cells` squares of two colours.
std::shared_ptr<engine::Texture2D> CheckerTexture(const std::string& name, engine::Color a, engine::Color b,
                                                  int cells = 2, int size = 64);
// `count` stripes of each colour, across u, or at 45 degrees when `diagonal`.
std::shared_ptr<engine::Texture2D> StripeTexture(const std::string& name, engine::Color a, engine::Color b,
                                                 int count = 2, bool diagonal = false, int size = 64);
// Running-bond bricks, `rows` courses a repeat, each brick a slightly different shade.
std::shared_ptr<engine::Texture2D> BrickTexture(const std::string& name, engine::Color brick,
                                                engine::Color mortar, int rows = 4, int size = 128);
// `planks` boards along v with wavy grain lines and a dark seam between boards.
std::shared_ptr<engine::Texture2D> WoodTexture(const std::string& name, engine::Color light,
                                               engine::Color dark, int planks = 4, int size = 128);
// Square tiles with grout lines.
std::shared_ptr<engine::Texture2D> TileTexture(const std::string& name, engine::Color tile,
                                               engine::Color grout, int tiles = 4, int size = 64);
// Round dots on a background, in a staggered grid.
std::shared_ptr<engine::Texture2D> DotTexture(const std::string& name, engine::Color background,
                                              engine::Color dot, int dots = 4, int size = 64);
// A base colour sprinkled with specks of another (terrazzo, concrete, gravel, grass).
std::shared_ptr<engine::Texture2D> SpeckleTexture(const std::string& name, engine::Color base,
                                                  engine::Color speck, float amount = 0.2f, int size = 64);
// Zig-zag bands cycling through three colours.
std::shared_ptr<engine::Texture2D> ZigZagTexture(const std::string& name, engine::Color a, engine::Color b,
                                                 engine::Color c, int size = 64);

}  // namespace content
