#pragma once

#include "engine/core/Transform.h"

namespace content {

// The rate-us prompt below the final screen: "Rate Us Panel" holding "Middle BG" with "Stars"
// (five star buttons, each with a "Fill") and "Rate us". It sits in the screen's middle, clear of
// the buttons along its bottom edge, so that a prompt left unrated never blocks leaving the match.
void BuildRateUsPanel(engine::Transform* finalScreen);

}  // namespace content
