#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

class CDesignElement;

// One stored parameter of a design element. Each element describes its
// parameters once, in a table of these in the order its settings section is
// written; loading, saving, the built-in defaults, the dialogs' checks and
// conversions and the help all run from it.

// How a value is shown: shown = (value - offset) * toShown; a commit gives
// value = shown * fromShown + offset. Both factors are written out, as the
// element's history has them, rather than one derived from the other.
struct CShownScale {
    double offset = 0.0;
    double toShown = 1.0;
    double fromShown = 1.0;
};

// The element member a parameter is kept in; its type gives the parameter's:
// double and float are reals, int an integer, bool a flag, std::uint32_t a
// COLORREF. Members of a derived element are reached through the base,
// which is sound for an element of that derived type.
using CElementMember = std::variant<double CDesignElement::*, float CDesignElement::*, int CDesignElement::*,
                                    bool CDesignElement::*, std::uint32_t CDesignElement::*>;

template <class Element, class T>
constexpr T CDesignElement::* ElementMember(T Element::* member)
{
    return static_cast<T CDesignElement::*>(member);
}

struct CElementParameter {
    const char* key;  // the value's name in the element's settings section
    CElementMember member;
    double builtin;   // built-in default: the number, the flag's 0 or 1, the COLORREF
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

// The loops behind an element's settings: each parameter read from section
// (its default when absent, as GetProfileReal and GetProfileInt take one),
// written ("%lf" for reals) in table order, or set to its default.
void LoadParameters(std::span<const CElementParameter> parameters, CDesignElement& element);
void SaveParameters(std::span<const CElementParameter> parameters, const CDesignElement& element);
void SetParameterDefaults(std::span<const CElementParameter> parameters, CDesignElement& element);
