#pragma once

#include <cstdint>

// One colour of a palette, as the quantiser produces it and a 256-colour file
// stores it (there in the order blue, green, red, 0).
struct CPaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;

    friend bool operator==(const CPaletteEntry&, const CPaletteEntry&) = default;
};
