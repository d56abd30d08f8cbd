/*
 * Holds the constant table that ties the vortex's values to their members, controls, limits and
 * layout rows. Rotation is exchanged first but has row 5, while the dropoff comes second and has
 * row 0. Dropoff, frequency and intensity set a spin maximum but no range, so that maximum is no
 * declared limit on typed values. The swirl's spin ends at 8 while its range goes on to 1000.
 */
#include "dialogs/VortexFields.h"

#include <array>

#include "elements/Vortex.h"

namespace {

// In exchange order, which differs from the layout's (row).
const std::array<CElementField, 8> kVortexFields = {{
    {.key = "Rotation", .label = "Rotation:", .control = FieldControl::kReal,
     .member = ElementMember(&CDesignElement::m_dRotation), .controlId = 1018, .spinId = 1013, .spinMaximum = 359,
     .ranged = true, .minimum = 0, .maximum = 359, .row = 5,
     .help = "Turns the vortex, in degrees."},
    {.key = "Dropoff", .label = "&Dropoff:", .control = FieldControl::kReal,
     .member = ElementMember(&CVortex::m_dDropoff), .controlId = 1002, .spinId = 1012, .spinMaximum = 10,
     .row = 0,
     .help = "How quickly the cloud fades toward the rim."},
    {.key = "Frequency", .label = "&Color Freq:", .control = FieldControl::kReal,
     .member = ElementMember(&CVortex::m_dFrequency), .controlId = 1029, .spinId = 1030, .spinMaximum = 8,
     .row = 4,
     .help = "How many bands of colour run outward."},
    {.key = "Itensity", .label = "&Intensity:", .control = FieldControl::kReal,
     .member = ElementMember(&CVortex::m_dIntensity), .controlId = 1014, .spinId = 1011, .spinMaximum = 1,
     .row = 2,
     .help = "How opaque the cloud is."},
    {.key = "InnerRadius", .label = "&Inner Radius:", .control = FieldControl::kReal,
     .member = ElementMember(&CVortex::m_dInnerRadius), .controlId = 1031, .spinId = 1032, .spinMaximum = 1,
     .ranged = true, .minimum = 0, .maximum = 1, .row = 1,
     .help = "The size of the clear eye."},
    {.key = "SwirlFreq", .label = "Swirl Freq:", .control = FieldControl::kReal,
     .member = ElementMember(&CVortex::m_dSwirl), .controlId = 1020, .spinId = 1015, .spinMaximum = 8,
     .ranged = true, .minimum = 0, .maximum = 1000, .row = 3,
     .help = "How tightly the arms are wound."},
    {.key = "ColorHigh", .label = "&Inner Color...", .control = FieldControl::kColor,
     .member = ElementMember(&CVortex::m_crColorHigh), .controlId = 1019, .row = 6,
     .help = "The colour at the centre and at the peaks of the bands."},
    {.key = "ColorLow", .label = "&Outer Color...", .control = FieldControl::kColor,
     .member = ElementMember(&CVortex::m_crColorLow), .controlId = 1021, .row = 7,
     .help = "The colour between the bands."},
}};

}  // namespace

std::span<const CElementField> VortexFields()
{
    // The array's length is written out in its type, and the span takes its size from there. A new
    // entry needs a higher count: with too many entries the table does not compile, and with too
    // few the span ends in default-valued fields.
    return kVortexFields;
}
