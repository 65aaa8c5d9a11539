#pragma once

// The ray of the queries is the math module's.
#include "engine/math/Ray.h"
