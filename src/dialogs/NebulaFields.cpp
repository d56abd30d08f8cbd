/*
 * Supplies the nebula's editable properties as a constant table of four numbers and two colours,
 * which NebulaFields() exposes as a view. An entry ties a pointer to an element's member to its
 * label, control ids, spin limit and layout row, so a dialog can be built from data alone. Table
 * order and row are independent: rotation stands third here but takes row 3, below the frequency
 * in row 2. Rotation and frequency are the two entries with a commit range, 0 to 359.
 */
#include "dialogs/NebulaFields.h"

#include <array>

#include "elements/Nebula.h"

namespace {

// In exchange order, which differs from the layout's (row). The colour
// frequency's spin stops at 8 while a commit accepts up to 359.
const std::array<CElementField, 6> kNebulaFields = {{
    {.key = "Dropoff", .label = "&Dropoff:", .control = FieldControl::kReal,
     .member = ElementMember(&CNebula::m_dDropoff), .controlId = 1002, .spinId = 1012, .spinMaximum = 10,
     .row = 0,
     .help = "How quickly the cloud fades toward the rim of the ellipse."},
    {.key = "Itensity", .label = "&Intensity:", .control = FieldControl::kReal,
     .member = ElementMember(&CNebula::m_dIntensity), .controlId = 1014, .spinId = 1011, .spinMaximum = 1,
     .row = 1,
     .help = "How opaque the cloud is."},
    {.key = "Rotation", .label = "Rotation:", .control = FieldControl::kReal,
     .member = ElementMember(&CDesignElement::m_dRotation), .controlId = 1018, .spinId = 1013, .spinMaximum = 359,
     .ranged = true, .minimum = 0, .maximum = 359, .row = 3,
     .help = "Turns the ellipse and its bands, in degrees."},
    {.key = "Frequency", .label = "&Color Freq:", .control = FieldControl::kReal,
     .member = ElementMember(&CNebula::m_dFrequency), .controlId = 1029, .spinId = 1030, .spinMaximum = 8,
     .ranged = true, .minimum = 0, .maximum = 359, .row = 2,
     .help = "How many bands of colour run from the centre outward between the inner and the outer colour."},
    {.key = "ColorHigh", .label = "&Inner Color...", .control = FieldControl::kColor,
     .member = ElementMember(&CNebula::m_crColorHigh), .controlId = 1019, .row = 4,
     .help = "The colour at the centre and at the peaks of the bands."},
    {.key = "ColorLow", .label = "&Outer Color...", .control = FieldControl::kColor,
     .member = ElementMember(&CNebula::m_crColorLow), .controlId = 1021, .row = 5,
     .help = "The colour between the bands."},
}};

}  // namespace

// The view points into an array of static storage, so callers may keep it without copying.
std::span<const CElementField> NebulaFields()
{
    return kNebulaFields;
}
