#pragma once

#include <cstdint>

// The polar view's picture: 16 colours (0x00RRGGBB, 0 is the black
// background) and one hexadecimal palette index per pixel.
constexpr int kPolarWidth = 82, kPolarHeight = 67, kPolarColors = 16;
extern const std::uint32_t kPolarPalette[kPolarColors];
extern const char* const kPolarRows[kPolarHeight];
