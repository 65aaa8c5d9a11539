#pragma once

// The ray type is shared with the camera; physics queries take the same one.
#include "engine/math/Ray.h"
