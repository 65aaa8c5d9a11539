#pragma once

// The load state of a second-network ad (an interstitial or a banner view).
enum class AdLoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };
