#include "elements/ElementParameter.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include "elements/DesignElement.h"
#include "elements/Overloaded.h"
#include "host/SettingsStore.h"

const CElementParameter& ParameterOf(std::span<const CElementParameter> parameters, const CElementMember& member)
{
    for (const CElementParameter& p : parameters)
        if (p.member == member)
            return p;
    throw std::logic_error("a field names a member without a parameter");
}

std::string DefaultText(double builtin)
{
    std::array<char, 32> text;
    auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), builtin);
    return error == std::errc() ? std::string(text.data(), end) : std::string("0");
}

void LoadParameters(std::span<const CElementParameter> parameters, CDesignElement& element)
{
    const std::string& section = element.SectionName();
    CSettingsStore& store = Profile();
    for (const CElementParameter& p : parameters) {
        const double builtin = element.BuiltinDefault(p);
        const auto real = [&] { return GetProfileReal(section, p.key, DefaultText(builtin).c_str()); };
        const auto integer = [&] { return store.GetProfileInt(section, p.key, int(builtin)); };
        std::visit(Overloaded{
                       [&](double CDesignElement::* m) { element.*m = real(); },
                       [&](float CDesignElement::* m) { element.*m = float(real()); },
                       [&](int CDesignElement::* m) { element.*m = integer(); },
                       [&](bool CDesignElement::* m) { element.*m = integer() != 0; },
                       [&](std::uint32_t CDesignElement::* m) { element.*m = std::uint32_t(integer()); },
                   },
                   p.member);
    }
}

void SaveParameters(std::span<const CElementParameter> parameters, const CDesignElement& element)
{
    const std::string& section = element.SectionName();
    CSettingsStore& store = Profile();
    for (const CElementParameter& p : parameters)
        std::visit(Overloaded{
                       [&](double CDesignElement::* m) { WriteProfileReal(section, p.key, element.*m); },
                       [&](float CDesignElement::* m) { WriteProfileReal(section, p.key, element.*m); },
                       [&](int CDesignElement::* m) { store.WriteProfileInt(section, p.key, element.*m); },
                       [&](bool CDesignElement::* m) { store.WriteProfileInt(section, p.key, element.*m ? 1 : 0); },
                       [&](std::uint32_t CDesignElement::* m) {
                           store.WriteProfileInt(section, p.key, int(element.*m));
                       },
                   },
                   p.member);
}

void SetParameterDefaults(std::span<const CElementParameter> parameters, CDesignElement& element)
{
    for (const CElementParameter& p : parameters) {
        const double builtin = element.BuiltinDefault(p);
        std::visit(Overloaded{
                       [&](double CDesignElement::* m) { element.*m = builtin; },
                       [&](float CDesignElement::* m) { element.*m = float(builtin); },
                       [&](int CDesignElement::* m) { element.*m = int(builtin); },
                       [&](bool CDesignElement::* m) { element.*m = builtin != 0.0; },
                       [&](std::uint32_t CDesignElement::* m) { element.*m = std::uint32_t(builtin); },
                   },
                   p.member);
    }
}
