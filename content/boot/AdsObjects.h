#pragma once

#include "engine/core/GameObject.h"

namespace content {

// The persistent ad manager with its own canvas (under the ad screen) holding the pre-ad panel
// and its fill bar, and the local networks' key and units.
engine::GameObject* MakeAdsManager();
// The persistent remote-settings and analytics handler.
engine::GameObject* MakeFirebaseHandler();

}  // namespace content
