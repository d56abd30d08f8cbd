/*
 * Builds the gas dialog's field table once, on the first call, and hands out a view of it.
 */
#include "tools/GasFields.h"

#include <array>

#include "elements/InterstellarGas.h"

// Layout and exchange order agree here, with rows 0 to 4 as listed. The two entries with a caption
// read "Turbulence: Add" and "Turbulence: Frequency" in the help, where PlainLabel trims the
// spaces.
std::span<const CElementField> GasFields()
{
    // In exchange order.
    static const std::array<CElementField, 5> fields = {{
        {.parameter = ParameterRow<GasParameters>(&CInterstellarGas::m_dIntensity), .label = "&Intensity:",
         .control = FieldControl::kReal, .controlId = 1018, .spinId = 1011, .spinMaximum = 1, .row = 0},
        {.parameter = ParameterRow<GasParameters>(&CInterstellarGas::m_bAddNoise), .label = "&Add",
         .control = FieldControl::kCheck, .controlId = 1028, .row = 1, .group = " Turbulence "},
        {.parameter = ParameterRow<GasParameters>(&CInterstellarGas::m_dFrequency), .label = "&Frequency:",
         .control = FieldControl::kReal, .controlId = 1019, .spinId = 1012, .spinMaximum = 64, .row = 2,
         .group = " Turbulence "},
        {.parameter = ParameterRow<GasParameters>(&CInterstellarGas::m_crColor), .label = "&Color...",
         .control = FieldControl::kColor, .controlId = 1017, .row = 3},
        {.parameter = ParameterRow<GasParameters>(&CInterstellarGas::m_bScaleDetail),
         .label = "Detail follows the element's &size", .control = FieldControl::kCheck, .controlId = 1029, .row = 4},
    }};
    // The array is static, so the span stays valid after the return.
    return fields;
}
