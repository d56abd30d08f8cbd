/*
 * Reads colour text into a COLORREF, trying the '#' form first and then a whole number, and leaves
 * colorRef untouched when it returns false.
 */
#include "tools/ColorArgument.h"

#include <charconv>

#include "elements/Color.h"
#include "host/SettingsStore.h"

bool CColorArgument::ParseHashColor(const std::string& text, std::uint32_t& colorRef)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    // #RRGGBB is the packed pixel value written in hexadecimal.
    std::uint32_t packed = 0;
    const char* end = text.data() + text.size();
    const auto [at, failure] = std::from_chars(text.data() + 1, end, packed, 16);
    // Stopping short of the end refuses text such as #12G456, where the digits run out after two.
    if (failure != std::errc() || at != end)
        return false;
    colorRef = CColor(packed, false).ColorRef();
    return true;
}

bool CColorArgument::ParseColor(const std::string& text, std::uint32_t& colorRef)
{
    if (ParseHashColor(text, colorRef))
        return true;
    int number = 0;
    if (text.starts_with('#') || !ParseProfileInt(text, number) || number < 0 || number > 0xFFFFFF)
        return false;
    colorRef = std::uint32_t(number);
    return true;
}
