/*
 * Supplies the dialog rows of a vortex as one constant table, tying members of CVortex, and the
 * rotation it has from CDesignElement, to labels, controls and layout rows. The table is built on
 * the first call and shared by later ones.
 */
#include "tools/VortexFields.h"

#include <array>

#include "elements/Vortex.h"

// Position in the array and row are independent: rotation is exchanged first but stands in row 5,
// and dropoff comes second but stands in row 0. To move a field in the dialog, change its row and
// keep its place in the array, with the rows still running from 0 to 7 without repeats.
std::span<const CElementField> VortexFields()
{
    // In exchange order, which differs from the layout's (row).
    static const std::array<CElementField, 8> fields = {{
        {.parameter = ParameterRow<VortexParameters>(&CDesignElement::m_dRotation), .label = "Rotation:",
         .control = FieldControl::kReal, .controlId = 1018, .spinId = 1013, .spinMaximum = 359, .row = 5},
        {.parameter = ParameterRow<VortexParameters>(&CVortex::m_dDropoff), .label = "&Dropoff:",
         .control = FieldControl::kReal, .controlId = 1002, .spinId = 1012, .spinMaximum = 10, .row = 0},
        {.parameter = ParameterRow<VortexParameters>(&CVortex::m_dFrequency), .label = "&Color Freq:",
         .control = FieldControl::kReal, .controlId = 1029, .spinId = 1030, .spinMaximum = 8, .row = 4},
        {.parameter = ParameterRow<VortexParameters>(&CVortex::m_dIntensity), .label = "&Intensity:",
         .control = FieldControl::kReal, .controlId = 1014, .spinId = 1011, .spinMaximum = 1, .row = 2},
        {.parameter = ParameterRow<VortexParameters>(&CVortex::m_dInnerRadius), .label = "&Inner Radius:",
         .control = FieldControl::kReal, .controlId = 1031, .spinId = 1032, .spinMaximum = 1, .row = 1},
        {.parameter = ParameterRow<VortexParameters>(&CVortex::m_dSwirl), .label = "Swirl Freq:",
         .control = FieldControl::kReal, .controlId = 1020, .spinId = 1015, .spinMaximum = 8, .row = 3},
        {.parameter = ParameterRow<VortexParameters>(&CVortex::m_crColorHigh), .label = "&Inner Color...",
         .control = FieldControl::kColor, .controlId = 1019, .row = 6},
        {.parameter = ParameterRow<VortexParameters>(&CVortex::m_crColorLow), .label = "&Outer Color...",
         .control = FieldControl::kColor, .controlId = 1021, .row = 7},
    }};
    return fields;
}
