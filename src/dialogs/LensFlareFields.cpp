#include "dialogs/LensFlareFields.h"

#include <array>

#include "elements/LensFlare.h"

namespace {

constexpr const char* kStreaks = " Streaks ";
constexpr const char* kComponents = " Flare Components ";

// In exchange order, which differs from the layout's (row). The dialog shows
// a quarter of the stored dropoff. The streak number is an integer whose
// refusal still leaves the typed number in the element. No control edits the
// ring colour: each render derives it from the switches.
const std::array<CElementField, 10> kLensFlareFields = {{
    {.key = "Dropoff", .label = "&Dropoff:", .control = FieldControl::kReal,
     .member = ElementMember(&CLensFlare::m_dDropoff), .controlId = 1002, .spinId = 1012, .spinMaximum = 10,
     .scale = {.toShown = 0.25, .fromShown = 4}, .row = 0},
    {.key = "PrimaryStreaks", .label = "&Number:", .control = FieldControl::kInteger,
     .member = ElementMember(&CLensFlare::m_nPrimaryStreaks), .controlId = 1003, .spinId = 1013,
     .spinMaximum = 100, .ranged = true, .minimum = 0, .maximum = 100, .row = 2, .group = kStreaks},
    {.key = "PrimaryInten", .label = "In&tensity:", .control = FieldControl::kReal,
     .member = ElementMember(&CLensFlare::m_dPrimaryInten), .controlId = 1004, .spinId = 1014, .spinMaximum = 1,
     .row = 3, .group = kStreaks},
    {.key = "FlareInten", .label = "&Intensity:", .control = FieldControl::kReal,
     .member = ElementMember(&CLensFlare::m_dFlareInten), .controlId = 1005, .spinId = 1015, .spinMaximum = 1,
     .row = 1},
    {.key = "Secondary", .label = "Add &secondary streaks", .control = FieldControl::kCheck,
     .member = ElementMember(&CLensFlare::m_bSecondary), .controlId = 1037, .row = 4, .group = kStreaks},
    {.key = "RingOn", .label = "Ring &On", .control = FieldControl::kCheck,
     .member = ElementMember(&CLensFlare::m_bRingOn), .controlId = 1038, .row = 5},
    {.key = "BlueOn", .label = "&Blue", .control = FieldControl::kCheck,
     .member = ElementMember(&CLensFlare::m_bBlueOn), .controlId = 1042, .row = 8, .group = kComponents},
    {.key = "GreenOn", .label = "&Green", .control = FieldControl::kCheck,
     .member = ElementMember(&CLensFlare::m_bGreenOn), .controlId = 1041, .row = 7, .group = kComponents},
    {.key = "RedOn", .label = "&Red", .control = FieldControl::kCheck,
     .member = ElementMember(&CLensFlare::m_bRedOn), .controlId = 1040, .row = 6, .group = kComponents},
    {.key = "RingColor", .label = "", .control = FieldControl::kCarried,
     .member = ElementMember(&CLensFlare::m_crRingColor), .controlId = 0, .row = 9},
}};

}  // namespace

std::span<const CElementField> LensFlareFields()
{
    return kLensFlareFields;
}
