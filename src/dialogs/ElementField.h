#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "elements/DesignElement.h"

class CDataExchange;

// What a properties dialog shows for one parameter of its element. A dialog
// describes its parameters once, in a table of these in its exchange order
// (the order in which a commit reads and checks them); transfer, commit,
// range checks, spin set-up and "Default properties" all run from it.

enum class FieldControl {
    kReal,     // edit field (with a spin button when spinId is set)
    kInteger,  // edit field whose spin button writes the integer into it
    kCheck,    // check box, shown 0 or 1
    kColor,    // button opening the colour chooser; not exchanged
    kCarried,  // no control: the value goes through the dialog unchanged
};

// How a value is shown: shown = (value - offset) * toShown; a commit gives
// value = shown * fromShown + offset. Both factors are written out, as the
// element's history has them, rather than one derived from the other.
struct CShownScale {
    double offset = 0.0;
    double toShown = 1.0;
    double fromShown = 1.0;
};

// The element member a field edits. Members of a derived element are reached
// through the base, which is sound for an element of that derived type.
using CElementMember = std::variant<double CDesignElement::*, int CDesignElement::*, bool CDesignElement::*,
                                    std::uint32_t CDesignElement::*>;

template <class Element, class T>
constexpr T CDesignElement::* ElementMember(T Element::* member)
{
    return static_cast<T CDesignElement::*>(member);
}

struct CElementField {
    const char* key;    // the value's name in the element's settings section
    const char* label;  // the control's text, '&' before the mnemonic
    FieldControl control;
    CElementMember member;
    int controlId;               // edit field, check box or button
    int spinId = 0;              // 0: no spin button
    double spinMaximum = 0.0;    // real fields: the spin's top; integer fields: the spin's upper end
    bool ranged = false;         // whether a commit checks [minimum, maximum]
    double minimum = 0.0;
    double maximum = 0.0;
    CShownScale scale = {};
    int row = 0;                 // place in the layout, which is also the tab order
    const char* group = nullptr; // caption of the group box the control sits in, or none
    const char* help = nullptr;  // one line on what the value does, for the help page
};

// The value a dialog holds for one field: a double for real fields, an int
// for integer fields and check boxes, a COLORREF for colours.
struct CShownValue {
    double real = 0.0;
    int integer = 0;
    std::uint32_t color = 0;
};

// Element parameters to shown values and back, with each field's conversion.
// values holds one entry per field of the table.
void ShowElementFields(std::span<const CElementField> fields, const CDesignElement& element,
                       std::span<CShownValue> values);
void TakeElementFields(std::span<const CElementField> fields, std::span<const CShownValue> values,
                       CDesignElement& element);
// Adds the exchanged fields (all but colours) to exchange in table order.
void AddExchangeFields(std::span<const CElementField> fields, std::span<CShownValue> values,
                       CDataExchange& exchange);
