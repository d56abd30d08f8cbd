#pragma once

#include <cstdint>
#include <span>

#include "elements/DesignElement.h"

// What a properties dialog shows for one parameter of its element. A dialog
// lays out its element's parameters in a table of these in its exchange
// order (the order in which a commit reads and checks them); transfer,
// commit, range checks and spin set-up all run from it.

enum class FieldControl {
    kReal,     // edit field (with a spin button when spinId is set)
    kInteger,  // edit field whose spin button writes the integer into it
    kCheck,    // check box, shown 0 or 1
    kColor,    // button opening the colour chooser; not exchanged
    kCarried,  // no control: the value goes through the dialog unchanged
};

// Where a field's parameter sits in its dialog, and how it is edited; what
// is stored, its default, range, conversion and help are the parameter's.
struct CElementField {
    const CElementParameter* parameter;
    const char* label;  // the control's text, '&' before the mnemonic
    FieldControl control;
    int controlId;               // edit field, check box or button
    int spinId = 0;              // 0: no spin button
    double spinMaximum = 0.0;    // real fields: the spin's top; integer fields: the spin's upper end
    int row = 0;                 // place in the layout, which is also the tab order
    const char* group = nullptr; // caption of the group box the control sits in, or none
    const char* choices = nullptr;  // a drop-down list's items, indices from the range's minimum
    int swatchId = 0;               // colour buttons: the swatch showing the colour beside it; 0: none
    const char* note = nullptr;     // a line of text below the control
    // A carried value that stays with its owner: the dialog holds no copy
    // of it, so no commit changes it, not even after "Default properties".
    bool keptByOwner = false;
};

// The row of Table() that keeps member (of an element or a planet model),
// for a field table.
template <std::span<const CElementParameter> (*Table)(), class Owner, class T>
const CElementParameter* ParameterRow(T Owner::* member)
{
    if constexpr (std::is_base_of_v<CDesignElement, Owner>)
        return &ParameterOf(Table(), ElementMember(member));
    else
        return &ParameterOf(Table(), PlanetMember(member));
}

// The value a dialog holds for one field: a double for real fields (a
// float for single-precision ones), an int for integer fields, drop-down
// lists and check boxes, a COLORREF for colours.
struct CShownValue {
    double real = 0.0;
    float single = 0.0f;
    int integer = 0;
    std::uint32_t color = 0;
};

// A real field's shown number, in whichever precision the field holds it.
double ShownReal(const CElementField& field, const CShownValue& value);

// Parameters to shown values and back, with each field's conversion. values
// holds one entry per field of the table. The fields of a planet address its
// surface model, which after a take does what follows from its new values
// (noise set-up, rim colour), as it does after loading them.
void ShowElementFields(std::span<const CElementField> fields, const CDesignElement& element,
                       std::span<CShownValue> values);
void TakeElementFields(std::span<const CElementField> fields, std::span<const CShownValue> values,
                       CDesignElement& element);
void ShowElementFields(std::span<const CElementField> fields, const CPlanetModel& model,
                       std::span<CShownValue> values);
void TakeElementFields(std::span<const CElementField> fields, std::span<const CShownValue> values,
                       CPlanetModel& model);
