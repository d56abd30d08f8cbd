/*
 * Describes the lens flare dialog as data: each entry ties a member of the element to its control,
 * scale, group and layout row. A stored dropoff of 8 is shown as 8 * 0.25 = 2, and a typed 2 is
 * stored as 2 * 4 = 8, so the spin maximum of 10 stands for a stored 40. The streak number is the
 * one ranged field; the real fields have spin maximums, but AddExchangeFields gives them no
 * limits. The ring colour is carried along without a control, which is why its controlId is 0.
 */
#include "dialogs/LensFlareFields.h"

#include <array>

#include "elements/LensFlare.h"

namespace {

// Shared by the streak number, the streak intensity and the secondary streaks switch, so that the
// three carry the same group text.
constexpr const char* kStreaks = " Streaks ";
// Group of the three colour switches. They are exchanged as blue, green, red but laid out as red,
// green, blue in rows 6 to 8.
constexpr const char* kComponents = " Flare Components ";

// In exchange order, which differs from the layout's (row). The dialog shows
// a quarter of the stored dropoff. The streak number is an integer whose
// refusal still leaves the typed number in the element. No control edits the
// ring colour: each render derives it from the switches.
const std::array<CElementField, 10> kLensFlareFields = {{
    {.key = "Dropoff", .label = "&Dropoff:", .control = FieldControl::kReal,
     .member = ElementMember(&CLensFlare::m_dDropoff), .controlId = 1002, .spinId = 1012, .spinMaximum = 10,
     .scale = {.toShown = 0.25, .fromShown = 4}, .row = 0,
     .help = "How quickly the glow fades."},
    {.key = "PrimaryStreaks", .label = "&Number:", .control = FieldControl::kInteger,
     .member = ElementMember(&CLensFlare::m_nPrimaryStreaks), .controlId = 1003, .spinId = 1013,
     .spinMaximum = 100, .ranged = true, .minimum = 0, .maximum = 100, .row = 2, .group = kStreaks,
     .help = "How many primary streaks."},
    {.key = "PrimaryInten", .label = "In&tensity:", .control = FieldControl::kReal,
     .member = ElementMember(&CLensFlare::m_dPrimaryInten), .controlId = 1004, .spinId = 1014, .spinMaximum = 1,
     .row = 3, .group = kStreaks,
     .help = "The strength of the streaks."},
    {.key = "FlareInten", .label = "&Intensity:", .control = FieldControl::kReal,
     .member = ElementMember(&CLensFlare::m_dFlareInten), .controlId = 1005, .spinId = 1015, .spinMaximum = 1,
     .row = 1,
     .help = "The strength of the glow."},
    {.key = "Secondary", .label = "Add &secondary streaks", .control = FieldControl::kCheck,
     .member = ElementMember(&CLensFlare::m_bSecondary), .controlId = 1037, .row = 4, .group = kStreaks,
     .help = "A fainter second set of streaks between the first."},
    {.key = "RingOn", .label = "Ring &On", .control = FieldControl::kCheck,
     .member = ElementMember(&CLensFlare::m_bRingOn), .controlId = 1038, .row = 5,
     .help = "A faint coloured ring around the core."},
    {.key = "BlueOn", .label = "&Blue", .control = FieldControl::kCheck,
     .member = ElementMember(&CLensFlare::m_bBlueOn), .controlId = 1042, .row = 8, .group = kComponents,
     .help = "Draws the blue part of the glow."},
    {.key = "GreenOn", .label = "&Green", .control = FieldControl::kCheck,
     .member = ElementMember(&CLensFlare::m_bGreenOn), .controlId = 1041, .row = 7, .group = kComponents,
     .help = "Draws the green part of the glow."},
    {.key = "RedOn", .label = "&Red", .control = FieldControl::kCheck,
     .member = ElementMember(&CLensFlare::m_bRedOn), .controlId = 1040, .row = 6, .group = kComponents,
     .help = "Draws the red part of the glow."},
    {.key = "RingColor", .label = "", .control = FieldControl::kCarried,
     .member = ElementMember(&CLensFlare::m_crRingColor), .controlId = 0, .row = 9,
     .help = "The colour of the ring; each render derives it from the colour switches."},
}};

}  // namespace

// The view refers to a static table. An entry's position in it is also the index of its value in
// AddExchangeFields, so reordering the table changes the exchange order, whereas changing a row
// value leaves that order alone.
std::span<const CElementField> LensFlareFields()
{
    return kLensFlareFields;
}
