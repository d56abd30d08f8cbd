/*
 * Describes dialog fields in text for the help output. FactsOfField copies the range, scale and
 * help of a field's parameter, builds its label with PlainLabel and reads the default from the
 * element it is given. The default is therefore whatever that element holds at the time, so to
 * document defaults the caller passes one with its defaults loaded.
 */
#include "tools/ParameterFacts.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "planets/PlanetElement.h"

namespace {

template <class T, class... Precision>
std::string ToChars(T value, Precision... precision)
{
    std::array<char, 64> text;
    auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, precision...);
    return error == std::errc() ? std::string(text.data(), end) : std::string("?");
}

template <class Owner>
std::string HeldText(const CElementMember& member, const Owner& owner)
{
    std::string text;
    VisitValue(member, owner, [&]<class T>(const T& value) {
        if constexpr (std::is_floating_point_v<T>)
            text = ExactNumber(value);
        else if constexpr (std::is_same_v<T, std::uint32_t> || std::is_same_v<T, CColor>)
            text = ColorText(std::uint32_t(StoredInteger(value)));
        else
            text = std::to_string(StoredInteger(value));
    });
    return text;
}

// A planet's parameters are its model's.
std::string HeldText(const CElementMember& member, const CDesignElement& element)
{
    if (auto planet = dynamic_cast<const CPlanetElement*>(&element))
        return HeldText(member, planet->Model());
    return HeldText<CDesignElement>(member, element);
}

std::string Trimmed(std::string text)
{
    std::size_t first = text.find_first_not_of(' ');
    std::size_t last = text.find_last_not_of(' ');
    // Text of nothing but spaces gives an empty string, which PlainLabel treats as no caption.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace

std::string ExactNumber(double value)
{
    return ToChars(value);
}

// Widening to double first would spoil the shortest text: 0.1f gives 0.1 here but
// 0.10000000149011612 as a double.
std::string ExactNumber(float value)
{
    return ToChars(value);
}

std::string RoundedNumber(double value)
{
    return ToChars(value, std::chars_format::general, 10);
}

std::string ColorText(std::uint32_t color)
{
    char text[16];
    // The mask keeps the number to six digits, so the text fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "0x%06X", unsigned(color & 0xFFFFFF));
    return text;
}

std::string PlainLabel(const char* group, const char* label)
{
    std::string plain;
    for (const char* c = label; *c; ++c)
        if (*c != '&')
            plain += *c;
    // The dots go before the colon, each at most once: "&Color..." becomes "Color" and
    // "&Intensity:" becomes "Intensity".
    for (const char* tail : {"...", ":"})
        if (plain.size() >= std::char_traits<char>::length(tail) && plain.ends_with(tail))
            plain.erase(plain.size() - std::char_traits<char>::length(tail));
    std::string caption = group ? Trimmed(group) : std::string();
    return caption.empty() ? Trimmed(plain) : caption + ": " + Trimmed(plain);
}

CParameterFacts FactsOfField(const CElementField& field, const CDesignElement& element)
{
    const CElementParameter& p = *field.parameter;
    // hidden is left at its default of false; ElementParameters sets it, since it depends on the
    // tool and not on the field alone.
    return {.setting = element.SectionName() + "/" + p.key,
            .control = field.control,
            .label = field.control == FieldControl::kCarried ? "" : PlainLabel(field.group, field.label),
            .ranged = p.ranged,
            .minimum = p.minimum,
            .maximum = p.maximum,
            .spinMaximum = field.spinId ? field.spinMaximum : 0.0,
            .scale = p.scale,
            .choices = field.choices,
            .defaultText = HeldText(p.member, element),
            .help = p.help,
            .row = field.row};
}
