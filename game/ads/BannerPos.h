#pragma once

// The scene's choice of a second-network banner's position.
enum class BannerPos { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };
