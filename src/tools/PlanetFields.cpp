/*
 * Ties members of the planet models to the labels, controls and ids that show them in a dialog, as
 * constant tables built on first use. Each function returns a view of its own static array, so the
 * span stays usable after the call. An entry's place in the array is the exchange order while its
 * row is the place in the layout, and the two can differ. ParameterRow is given the planet's own
 * parameter type, which lets one CPlanetModel member appear in several tables.
 */
#include "tools/PlanetFields.h"

#include <array>

#include "planets/EarthModel.h"
#include "planets/MoonModel.h"
#include "planets/VenusModel.h"

// Control ids are distinct within this table but not across the three: 1057 with spin 1058 is the
// fractal dimension in each.
std::span<const CElementField> VenusFields()
{
    // The count changes along with the list: a fifth entry would not compile against 4, and
    // removing one would leave a default entry at the end.
    static const std::array<CElementField, 4> fields = {{
        {.parameter = ParameterRow<VenusParameters>(&CVenusModel::m_bCoriolis), .label = "C&oriolis Effect",
         .control = FieldControl::kCheck, .controlId = 1006, .row = 0},
        {.parameter = ParameterRow<VenusParameters>(&CPlanetModel::m_dFractalDimension),
         .label = "Fractal Dimension:", .control = FieldControl::kReal, .controlId = 1057, .spinId = 1058,
         .spinMaximum = 1, .row = 1},
        {.parameter = ParameterRow<VenusParameters>(&CVenusModel::m_surfaceColor), .label = "&Surface Color...",
         .control = FieldControl::kColor, .controlId = 1005, .row = 2, .swatchId = 1008},
        {.parameter = ParameterRow<VenusParameters>(&CVenusModel::m_cloudColor), .label = "&Cloud Color...",
         .control = FieldControl::kColor, .controlId = 1004, .row = 3, .swatchId = 1007},
    }};
    return fields;
}

std::span<const CElementField> MoonFields()
{
    // The craters, last, are carried without a control: their id is 0 and keptByOwner is set, yet
    // they take row 5 and count among the six.
    static const std::array<CElementField, 6> fields = {{
        {.parameter = ParameterRow<MoonParameters>(&CPlanetModel::m_nBumpMode), .label = "Bump Map:",
         .control = FieldControl::kInteger, .controlId = 1056, .row = 0, .choices = "Off, Linear, Periodic"},
        {.parameter = ParameterRow<MoonParameters>(&CPlanetModel::m_dFractalDimension),
         .label = "Fractal Dimension:", .control = FieldControl::kReal, .controlId = 1057, .spinId = 1058,
         .spinMaximum = 1, .row = 1},
        {.parameter = ParameterRow<MoonParameters>(&CMoonModel::m_fMariaThreshold), .label = "Amount of Maria:",
         .control = FieldControl::kReal, .controlId = 1059, .spinId = 1060, .spinMaximum = 1, .row = 2},
        {.parameter = ParameterRow<MoonParameters>(&CMoonModel::m_highlandColor), .label = "&Highlands Color...",
         .control = FieldControl::kColor, .controlId = 1020, .row = 3, .swatchId = 1022},
        {.parameter = ParameterRow<MoonParameters>(&CMoonModel::m_mariaColor), .label = "&Maria Color...",
         .control = FieldControl::kColor, .controlId = 1019, .row = 4, .swatchId = 1021},
        {.parameter = ParameterRow<MoonParameters>(&CMoonModel::m_nCraters), .label = "",
         .control = FieldControl::kCarried, .controlId = 0, .row = 5, .keptByOwner = true},
    }};
    return fields;
}

// Exchange order and layout part here: Clouds is second in the array with row 2, Ice Caps third
// with row 1. Two fields are labelled "Fractal Dimension:", and their group tells them apart:
// "Clouds" for m_dCloudFractal, " Landscape " for the planet's own.
std::span<const CElementField> EarthFields()
{
    // The clouds' group has no caption: its check box "Clouds", just before
    // it, stands in the frame's top edge and names the group's fields.
    static const std::array<CElementField, 7> fields = {{
        {.parameter = ParameterRow<EarthParameters>(&CEarthModel::m_fSeaLevel), .label = "Sea Level:",
         .control = FieldControl::kReal, .controlId = 1011, .spinId = 1010, .spinMaximum = 1, .row = 0},
        {.parameter = ParameterRow<EarthParameters>(&CEarthModel::m_bClouds), .label = "Clouds",
         .control = FieldControl::kCheck, .controlId = 1012, .row = 2},
        {.parameter = ParameterRow<EarthParameters>(&CEarthModel::m_fIceCaps), .label = "Ice Caps:",
         .control = FieldControl::kReal, .controlId = 1013, .spinId = 1014, .spinMaximum = 1, .row = 1},
        {.parameter = ParameterRow<EarthParameters>(&CEarthModel::m_dCloudCoverage), .label = "Coverage:",
         .control = FieldControl::kReal, .controlId = 1015, .spinId = 1016, .spinMaximum = 1, .row = 3,
         .group = "Clouds"},
        {.parameter = ParameterRow<EarthParameters>(&CEarthModel::m_dCloudFractal), .label = "Fractal Dimension:",
         .control = FieldControl::kReal, .controlId = 1059, .spinId = 1060, .spinMaximum = 1, .row = 4,
         .group = "Clouds"},
        {.parameter = ParameterRow<EarthParameters>(&CPlanetModel::m_dFractalDimension),
         .label = "Fractal Dimension:", .control = FieldControl::kReal, .controlId = 1057, .spinId = 1058,
         .spinMaximum = 1, .row = 5, .group = " Landscape "},
        {.parameter = ParameterRow<EarthParameters>(&CEarthModel::m_dClimate), .label = "Climate:",
         .control = FieldControl::kReal, .controlId = 1017, .spinId = 1018, .spinMaximum = 1, .row = 6,
         .group = " Landscape ", .note = "(0 is warmest)"},
    }};
    return fields;
}
