/*
 * Lists the lens flare's parameters for its dialog in a table built on the first call, from which
 * both the exchange and the layout are read.
 */
#include "tools/LensFlareFields.h"

#include <array>

#include "elements/LensFlare.h"

namespace {

// The spaces are part of the caption; PlainLabel trims them, so the help shows "Streaks: Add
// secondary streaks".
constexpr const char* kStreaks = " Streaks ";
// Shared by the three colour check boxes, which are exchanged as blue, green, red in rows 8, 7, 6
// and so laid out as red, green, blue.
constexpr const char* kComponents = " Flare Components ";

}  // namespace

std::span<const CElementField> LensFlareFields()
{
    // In exchange order, which differs from the layout's (row). The streak
    // number is an integer whose refusal still leaves the typed number in the
    // element. The ring colour goes through the dialog without a control.
    static const std::array<CElementField, 10> fields = {{
        {.parameter = ParameterRow<LensFlareParameters>(&CLensFlare::m_dDropoff), .label = "&Dropoff:",
         .control = FieldControl::kReal, .controlId = 1002, .spinId = 1012, .spinMaximum = 10, .row = 0},
        {.parameter = ParameterRow<LensFlareParameters>(&CLensFlare::m_nPrimaryStreaks), .label = "&Number:",
         .control = FieldControl::kInteger, .controlId = 1003, .spinId = 1013, .spinMaximum = 100, .row = 2,
         .group = kStreaks},
        {.parameter = ParameterRow<LensFlareParameters>(&CLensFlare::m_dPrimaryInten), .label = "In&tensity:",
         .control = FieldControl::kReal, .controlId = 1004, .spinId = 1014, .spinMaximum = 1, .row = 3,
         .group = kStreaks},
        {.parameter = ParameterRow<LensFlareParameters>(&CLensFlare::m_dFlareInten), .label = "&Intensity:",
         .control = FieldControl::kReal, .controlId = 1005, .spinId = 1015, .spinMaximum = 1, .row = 1},
        {.parameter = ParameterRow<LensFlareParameters>(&CLensFlare::m_bSecondary), .label = "Add &secondary streaks",
         .control = FieldControl::kCheck, .controlId = 1037, .row = 4, .group = kStreaks},
        {.parameter = ParameterRow<LensFlareParameters>(&CLensFlare::m_bRingOn), .label = "Ring &On",
         .control = FieldControl::kCheck, .controlId = 1038, .row = 5},
        {.parameter = ParameterRow<LensFlareParameters>(&CLensFlare::m_bBlueOn), .label = "&Blue",
         .control = FieldControl::kCheck, .controlId = 1042, .row = 8, .group = kComponents},
        {.parameter = ParameterRow<LensFlareParameters>(&CLensFlare::m_bGreenOn), .label = "&Green",
         .control = FieldControl::kCheck, .controlId = 1041, .row = 7, .group = kComponents},
        {.parameter = ParameterRow<LensFlareParameters>(&CLensFlare::m_bRedOn), .label = "&Red",
         .control = FieldControl::kCheck, .controlId = 1040, .row = 6, .group = kComponents},
        {.parameter = ParameterRow<LensFlareParameters>(&CLensFlare::m_crRingColor), .label = "",
         .control = FieldControl::kCarried, .controlId = 0, .row = 9},
    }};
    return fields;
}
