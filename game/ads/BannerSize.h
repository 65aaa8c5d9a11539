#pragma once

// The scene's choice of a second-network banner's size.
enum class BannerSize { Small = 0, Smart = 1, LeaderBoard = 2, Adaptive = 3 };
