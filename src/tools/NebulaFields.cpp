/*
 * Lists the nebula's parameters for its dialog in a table that is built once and shared by its
 * callers.
 */
#include "tools/NebulaFields.h"

#include <array>

#include "elements/Nebula.h"

// Rotation belongs to the base element, so its entry names CDesignElement's member, yet the
// parameter row still comes from NebulaParameters. It is exchanged third but sits in row 3, below
// the colour frequency in row 2. Control ids are reused between tables: 1018 is the rotation here
// and the intensity in GasFields.
std::span<const CElementField> NebulaFields()
{
    // In exchange order, which differs from the layout's (row).
    static const std::array<CElementField, 7> fields = {{
        {.parameter = ParameterRow<NebulaParameters>(&CNebula::m_dDropoff), .label = "&Dropoff:",
         .control = FieldControl::kReal, .controlId = 1002, .spinId = 1012, .spinMaximum = 10, .row = 0},
        {.parameter = ParameterRow<NebulaParameters>(&CNebula::m_dIntensity), .label = "&Intensity:",
         .control = FieldControl::kReal, .controlId = 1014, .spinId = 1011, .spinMaximum = 1, .row = 1},
        {.parameter = ParameterRow<NebulaParameters>(&CDesignElement::m_dRotation), .label = "Rotation:",
         .control = FieldControl::kReal, .controlId = 1018, .spinId = 1013, .spinMaximum = 359, .row = 3},
        {.parameter = ParameterRow<NebulaParameters>(&CNebula::m_dFrequency), .label = "&Color Freq:",
         .control = FieldControl::kReal, .controlId = 1029, .spinId = 1030, .spinMaximum = 8, .row = 2},
        {.parameter = ParameterRow<NebulaParameters>(&CNebula::m_crColorHigh), .label = "&Inner Color...",
         .control = FieldControl::kColor, .controlId = 1019, .row = 4},
        {.parameter = ParameterRow<NebulaParameters>(&CNebula::m_crColorLow), .label = "&Outer Color...",
         .control = FieldControl::kColor, .controlId = 1021, .row = 5},
        {.parameter = ParameterRow<NebulaParameters>(&CNebula::m_bScaleDetail),
         .label = "Detail follows the element's &size", .control = FieldControl::kCheck, .controlId = 1031, .row = 6},
    }};
    return fields;
}
