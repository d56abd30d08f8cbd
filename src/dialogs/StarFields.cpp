/*
 * Holds the constant table that ties the star's values to their members, controls and limits. Here
 * the array's order and the layout rows agree, so a new entry in the middle means renumbering the
 * rows after it. The check box and the colours have no spin and no range.
 */
#include "dialogs/StarFields.h"

#include <array>

#include "elements/Star.h"

namespace {

// In exchange order; the colours are not exchanged. The spin reaches only 4
// while typed dropoffs up to 10 pass the range check.
const std::array<CElementField, 5> kStarFields = {{
    {.key = "Dropoff", .label = "&Dropoff:", .control = FieldControl::kReal,
     .member = ElementMember(&CStar::m_dDropoff), .controlId = 1002, .spinId = 1012, .spinMaximum = 4,
     .ranged = true, .minimum = 0, .maximum = 10, .row = 0,
     .help = "How quickly the glow fades; larger values give a tighter glow."},
    {.key = "Radius", .label = "&Radius:", .control = FieldControl::kReal,
     .member = ElementMember(&CStar::m_dRadius), .controlId = 1003, .spinId = 1013, .spinMaximum = 1,
     .ranged = true, .minimum = 0, .maximum = 1, .row = 1,
     .help = "The size of the core as a part of the ellipse."},
    {.key = "TransparentInterior", .label = "&Transparent Core", .control = FieldControl::kCheck,
     .member = ElementMember(&CStar::m_bTransparentInterior), .controlId = 1051, .row = 2,
     .help = "Leaves the core clear, so only a ring of glow is added around what is already there."},
    {.key = "ColorHigh", .label = "&Core Color...", .control = FieldControl::kColor,
     .member = ElementMember(&CStar::m_crColorHigh), .controlId = 1019, .row = 3,
     .help = "The colour of the bright core; the colours in between are mixed."},
    {.key = "ColorLow", .label = "C&orona Color...", .control = FieldControl::kColor,
     .member = ElementMember(&CStar::m_crColorLow), .controlId = 1021, .row = 4,
     .help = "The colour of the faint outer glow."},
}};

}  // namespace

std::span<const CElementField> StarFields()
{
    // By CSpinField's arithmetic a spin maximum of 4 gives 100 steps of 0.04. A typed dropoff of 7
    // then puts the spin at position 0, its upper end, and the next down arrow click shows 3.96.
    return kStarFields;
}
