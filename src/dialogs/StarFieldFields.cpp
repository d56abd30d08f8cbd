/*
 * Holds the constant table that ties each editable value of a star field to its element member,
 * control ids, limits and layout row. The array's order and the row numbers are independent: large
 * stars come first here but have row 2. The density's scale works both ways, so a stored 0.1 is
 * shown as 0.5 and a typed 0.5 is stored as 0.1. The rotation's spin ends at 359 while its range
 * goes on to 360.
 */
#include "dialogs/StarFieldFields.h"

#include <array>

#include "elements/StarField.h"

namespace {

// In exchange order, the reverse of the layout's for the first three. The
// dialog shows five times the stored density, so 0 to 1 covers 0 to 0.2
// stars per pixel. The star field hides its rotation but still checks it.
const std::array<CElementField, 5> kStarFieldFields = {{
    {.key = "LargeStars", .label = "Large Stars:", .control = FieldControl::kReal,
     .member = ElementMember(&CStarField::m_dLargeStars), .controlId = 1004, .spinId = 1005, .spinMaximum = 1,
     .ranged = true, .minimum = 0, .maximum = 1, .row = 2,
     .help = "The share of stars drawn as small eight-pixel disks instead of single points."},
    {.key = "Brightness", .label = "&Brightness:", .control = FieldControl::kReal,
     .member = ElementMember(&CStarField::m_dBrightness), .controlId = 1001, .spinId = 1008, .spinMaximum = 1,
     .ranged = true, .minimum = 0, .maximum = 1, .row = 1,
     .help = "Higher values make the faint stars brighter."},
    {.key = "Density", .label = "&Density:", .control = FieldControl::kReal,
     .member = ElementMember(&CStarField::m_dDensity), .controlId = 1000, .spinId = 1009, .spinMaximum = 1,
     .ranged = true, .minimum = 0, .maximum = 1, .scale = {.toShown = 5, .fromShown = 0.2}, .row = 0,
     .help = "How many stars: the dialog's 0 to 1 covers 0 to 0.2 stars per pixel. A density above 0.2, set "
             "by hand in the settings file, draws as 0.2."},
    {.key = "Rotation", .label = "Rotation:", .control = FieldControl::kReal,
     .member = ElementMember(&CDesignElement::m_dRotation), .controlId = 1018, .spinId = 1013, .spinMaximum = 359,
     .ranged = true, .minimum = 0, .maximum = 360, .row = 3,
     .help = "Turns the oval of the cluster, in degrees."},
    {.key = "Color", .label = "Color...", .control = FieldControl::kColor,
     .member = ElementMember(&CStarField::m_crColor), .controlId = 1017, .row = 4,
     .help = "The hue and saturation of the stars; their brightness varies from star to star."},
}};

}  // namespace

std::span<const CElementField> StarFieldFields()
{
    // A view of the static array, not a copy, so it stays valid while the program runs. The dialog
    // designs call this while they are being initialised themselves; only the array's address and
    // length are taken here.
    return kStarFieldFields;
}
