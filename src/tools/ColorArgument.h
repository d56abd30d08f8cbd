#pragma once

#include <cstdint>
#include <string>

// Colours on the command line and in recipes come in two forms: #RRGGBB, red
// first as web pages and colour pickers write them, and the number 0xBBGGRR,
// blue first, which is the COLORREF the settings store and the recipes hold.
class CColorArgument {
public:
    // The COLORREF of "#RRGGBB": '#' and exactly six hexadecimal digits.
    static bool ParseHashColor(const std::string& text, std::uint32_t& colorRef);
    // The COLORREF of "#RRGGBB", or of the number 0xBBGGRR or its decimal,
    // 0 to 0xFFFFFF, read as the settings store reads an integer.
    static bool ParseColor(const std::string& text, std::uint32_t& colorRef);
};
