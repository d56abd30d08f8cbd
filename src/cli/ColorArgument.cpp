/*
 * Turns a colour argument, "#RRGGBB" or a plain number, into a COLORREF, whose low byte is red,
 * and leaves the output untouched on refusal.
 */
#include "cli/ColorArgument.h"

#include <cctype>

#include "host/SettingsStore.h"

bool CColorArgument::ParseHashColor(const std::string& text, std::uint32_t& colorRef)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const int c = std::tolower(static_cast<unsigned char>(text[i]));
        if (!std::isxdigit(c))
            return false;
        rgb = rgb << 4 | std::uint32_t(std::isdigit(c) ? c - '0' : c - 'a' + 10);
    }
    // Swaps red and blue: "#102030" is read as 0x102030 and becomes 0x302010.
    colorRef = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16;
    return true;
}

bool CColorArgument::ParseColor(const std::string& text, std::uint32_t& colorRef)
{
    if (ParseHashColor(text, colorRef))
        return true;
    int number = 0;
    // A malformed '#' text is not retried as a number. Numbers are already in COLORREF order, so
    // 255 is pure red.
    if (text.starts_with('#') || !ParseProfileInt(text, number) || number < 0 || number > 0xFFFFFF)
        return false;
    colorRef = std::uint32_t(number);
    return true;
}
