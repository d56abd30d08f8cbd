/*
 * Describes the gas dialog as data: each entry ties a member of the element to a control, its
 * scale and its place in the layout. A shown intensity of 0.5 stands for a stored 0.5 * 0.3 + 0.2
 * = 0.35. Intensity has a spin maximum but is not ranged, so AddExchangeFields gives it no limits,
 * while the frequency is held to 0 to 64.
 */
#include "dialogs/GasFields.h"

#include <array>

#include "elements/InterstellarGas.h"

namespace {

// In exchange order. The shown intensity 0 to 1 covers the stored 0.2 to 0.5;
// the factors are the element's own, not exact inverses of each other.
const std::array<CElementField, 4> kGasFields = {{
    {.key = "Itensity", .label = "&Intensity:", .control = FieldControl::kReal,
     .member = ElementMember(&CInterstellarGas::m_dIntensity), .controlId = 1018, .spinId = 1011,
     .spinMaximum = 1, .scale = {.offset = 0.2, .toShown = 3.3333333333333335, .fromShown = 0.3}, .row = 0,
     .help = "How dense the haze is."},
    {.key = "AddNoise", .label = "&Add", .control = FieldControl::kCheck,
     .member = ElementMember(&CInterstellarGas::m_bAddNoise), .controlId = 1028, .row = 1,
     .group = " Turbulence ",
     .help = "Roughens the haze with noise fixed to the picture."},
    {.key = "Frequency", .label = "&Frequency:", .control = FieldControl::kReal,
     .member = ElementMember(&CInterstellarGas::m_dFrequency), .controlId = 1019, .spinId = 1012,
     .spinMaximum = 64, .ranged = true, .minimum = 0, .maximum = 64, .row = 2, .group = " Turbulence ",
     .help = "The scale of the turbulence; higher values give finer detail."},
    {.key = "Color", .label = "&Color...", .control = FieldControl::kColor,
     .member = ElementMember(&CInterstellarGas::m_crColor), .controlId = 1017, .row = 3,
     .help = "The colour of the gas."},
}};

}  // namespace

// The view refers to a static table and stays valid while the program runs.
std::span<const CElementField> GasFields()
{
    return kGasFields;
}
