/*
 * Finds a parameter's table row by its member pointer, and formats built-in defaults as text.
 */
#include "elements/ElementParameter.h"

#include <array>
#include <charconv>
#include <stdexcept>


const CElementParameter& ParameterOf(std::span<const CElementParameter> parameters, const CElementMember& member)
{
    for (const CElementParameter& p : parameters)
        if (p.member == member)
            return p;
    throw std::logic_error("a field names a member without a parameter");
}

std::string DefaultText(double builtin)
{
    // Ample for to_chars without a precision, which needs at most 24 characters for a double; it
    // writes no terminator, so end bounds the string.
    std::array<char, 32> text;
    auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), builtin);
    return error == std::errc() ? std::string(text.data(), end) : std::string("0");
}

