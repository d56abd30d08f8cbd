#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <stdexcept>
#include <variant>

#include "elements/Color.h"
#include "host/SettingsStore.h"

class CDesignElement;
class CPlanetModel;

// One stored parameter of a design element or a planet model. Each describes its
// parameters once, in a table of these in the order its settings section is
// written; loading, saving, the built-in defaults, the dialogs' checks and
// conversions and the help all run from it.

// How a value is shown: shown = (value - offset) * toShown; a commit gives
// value = shown * fromShown + offset. Both factors are written out, as the
// element's history has them, rather than one derived from the other.
//
// A single-precision field (single) shows and reads back a float and
// converts in single precision, from the line's point at the shown value
// anchor, where the value is v = anchor * fromShown + offset:
// shown = anchor + (value - v) * toShown, value = v + (shown - anchor) * fromShown,
// each term that is 0 left out. The anchor is the point the dialog's
// formula has always started from: from another point of the same line the
// last bit of a result can differ.
struct CShownScale {
    double offset = 0.0;
    double toShown = 1.0;
    double fromShown = 1.0;
    bool single = false;
    double anchor = 0.0;
};

// The member a parameter is kept in, of a design element or of a planet's
// surface model; its type gives the parameter's: double and float are reals,
// int an integer, bool a flag, std::uint32_t and CColor a COLORREF. Members
// of a derived class are reached through the base, which is sound for an
// object of that derived type.
using CElementMember =
    std::variant<double CDesignElement::*, float CDesignElement::*, int CDesignElement::*, bool CDesignElement::*,
                 std::uint32_t CDesignElement::*, double CPlanetModel::*, float CPlanetModel::*,
                 int CPlanetModel::*, CColor CPlanetModel::*>;

template <class Element, class T>
constexpr T CDesignElement::* ElementMember(T Element::* member)
{
    return static_cast<T CDesignElement::*>(member);
}

template <class Model, class T>
constexpr T CPlanetModel::* PlanetMember(T Model::* member)
{
    return static_cast<T CPlanetModel::*>(member);
}

struct CElementParameter {
    const char* key;  // the value's name in the element's settings section
    CElementMember member;
    double builtin;   // built-in default: the number, the flag's 0 or 1, the COLORREF
    // The text LoadDefaults falls back on where it is not the built-in
    // default's own (DefaultText); null for that.
    const char* loadDefault = nullptr;
    bool ranged = false;  // whether a commit checks [minimum, maximum]
    double minimum = 0.0;  // the range in the units the dialog shows
    double maximum = 0.0;
    CShownScale scale = {};
    const char* help = nullptr;  // one line on what the value does, for the help page
};

// The row of parameters whose member is member; throws std::logic_error
// when there is none, which only a mistyped table can cause.
const CElementParameter& ParameterOf(std::span<const CElementParameter> parameters, const CElementMember& member);

// The built-in default as the text LoadDefaults falls back on: the shortest
// that reads back to the same number.
std::string DefaultText(double builtin);

// Calls f with owner's value of member, which must be a member of Owner.
template <class Owner, class F>
void VisitValue(const CElementMember& member, Owner& owner, F&& f)
{
    std::visit(
        [&]<class T, class Class>(T Class::* m) {
            if constexpr (std::is_same_v<std::remove_const_t<Owner>, Class>)
                f(owner.*m);
            else
                throw std::logic_error("a parameter names a member of another class");
        },
        member);
}

// A value from its stored integer form (flags 0 or 1, colours COLORREFs),
// from a built-in default, and back.
inline void AssignInteger(int& value, int stored) { value = stored; }
inline void AssignInteger(bool& value, int stored) { value = stored != 0; }
inline void AssignInteger(std::uint32_t& value, int stored) { value = std::uint32_t(stored); }
inline void AssignInteger(CColor& value, int stored) { value.SetColorRef(std::uint32_t(stored)); }
template <class T>
void AssignBuiltin(T& value, double builtin)
{
    if constexpr (std::is_floating_point_v<T>)
        value = T(builtin);
    else if constexpr (std::is_same_v<T, std::uint32_t> || std::is_same_v<T, CColor>)
        AssignInteger(value, int(std::uint32_t(builtin)));
    else
        AssignInteger(value, int(builtin));
}
inline int StoredInteger(int value) { return value; }
inline int StoredInteger(bool value) { return value ? 1 : 0; }
inline int StoredInteger(std::uint32_t value) { return int(value); }
inline int StoredInteger(const CColor& value) { return int(value.ColorRef()); }

// The loops behind the settings of an element or a planet model: each
// parameter read from section (its default when absent, as GetProfileReal
// and GetProfileInt take one), written ("%lf" for reals) in table order, or
// set to its default. Owner::BuiltinDefault gives each built-in default.
template <class Owner>
void LoadParameters(std::span<const CElementParameter> parameters, const std::string& section, Owner& owner)
{
    for (const CElementParameter& p : parameters) {
        const double builtin = owner.BuiltinDefault(p);
        VisitValue(p.member, owner, [&]<class T>(T& value) {
            if constexpr (std::is_floating_point_v<T>)
                value = T(GetProfileReal(section, p.key, p.loadDefault ? p.loadDefault : DefaultText(builtin).c_str()));
            else
                AssignInteger(value, Profile().GetProfileInt(section, p.key, int(builtin)));
        });
    }
}

template <class Owner>
void SaveParameters(std::span<const CElementParameter> parameters, const std::string& section, const Owner& owner)
{
    for (const CElementParameter& p : parameters)
        VisitValue(p.member, owner, [&]<class T>(const T& value) {
            if constexpr (std::is_floating_point_v<T>)
                WriteProfileReal(section, p.key, double(value));
            else
                Profile().WriteProfileInt(section, p.key, StoredInteger(value));
        });
}

template <class Owner>
void SetParameterDefaults(std::span<const CElementParameter> parameters, Owner& owner)
{
    for (const CElementParameter& p : parameters) {
        const double builtin = owner.BuiltinDefault(p);
        VisitValue(p.member, owner, [&](auto& value) { AssignBuiltin(value, builtin); });
    }
}
