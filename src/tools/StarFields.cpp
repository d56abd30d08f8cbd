/*
 * Supplies the dialog rows of a star as one constant table, each row tying a parameter of CStar to
 * its label, control and layout row. The first call builds the table, and later calls hand out a
 * view of the same one.
 */
#include "tools/StarFields.h"

#include <array>

#include "elements/Star.h"

std::span<const CElementField> StarFields()
{
    // In exchange order; the colours are not exchanged.
    static const std::array<CElementField, 5> fields = {{
        {.parameter = ParameterRow<StarParameters>(&CStar::m_dDropoff), .label = "&Dropoff:",
         .control = FieldControl::kReal, .controlId = 1002, .spinId = 1012, .spinMaximum = 4, .row = 0},
        {.parameter = ParameterRow<StarParameters>(&CStar::m_dRadius), .label = "&Radius:",
         .control = FieldControl::kReal, .controlId = 1003, .spinId = 1013, .spinMaximum = 1, .row = 1},
        {.parameter = ParameterRow<StarParameters>(&CStar::m_bTransparentInterior), .label = "&Transparent Core",
         .control = FieldControl::kCheck, .controlId = 1051, .row = 2},
        {.parameter = ParameterRow<StarParameters>(&CStar::m_crColorHigh), .label = "&Core Color...",
         .control = FieldControl::kColor, .controlId = 1019, .row = 3},
        {.parameter = ParameterRow<StarParameters>(&CStar::m_crColorLow), .label = "C&orona Color...",
         .control = FieldControl::kColor, .controlId = 1021, .row = 4},
    }};
    // The array is static, so the span stays valid after the return.
    return fields;
}
