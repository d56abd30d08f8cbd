/*
 * Describes the star field's dialog fields in one table, each entry tying a parameter to its
 * label, control ids and row. The table is built at the first call and lives in static storage, so
 * the returned span stays valid.
 */
#include "tools/StarFieldFields.h"

#include <array>

#include "elements/StarField.h"

std::span<const CElementField> StarFieldFields()
{
    // In exchange order, the reverse of the layout's for the first three. The
    // star field hides its rotation but still checks it.
    static const std::array<CElementField, 5> fields = {{
        {.parameter = ParameterRow<StarFieldParameters>(&CStarField::m_dLargeStars), .label = "Large Stars:",
         .control = FieldControl::kReal, .controlId = 1004, .spinId = 1005, .spinMaximum = 1, .row = 2},
        {.parameter = ParameterRow<StarFieldParameters>(&CStarField::m_dBrightness), .label = "&Brightness:",
         .control = FieldControl::kReal, .controlId = 1001, .spinId = 1008, .spinMaximum = 1, .row = 1},
        {.parameter = ParameterRow<StarFieldParameters>(&CStarField::m_dDensity), .label = "&Density:",
         .control = FieldControl::kReal, .controlId = 1000, .spinId = 1009, .spinMaximum = 1, .row = 0},
        {.parameter = ParameterRow<StarFieldParameters>(&CDesignElement::m_dRotation), .label = "Rotation:",
         .control = FieldControl::kReal, .controlId = 1018, .spinId = 1013, .spinMaximum = 359, .row = 3},
        {.parameter = ParameterRow<StarFieldParameters>(&CStarField::m_crColor), .label = "Color...",
         .control = FieldControl::kColor, .controlId = 1017, .row = 4},
    }};
    return fields;
}
