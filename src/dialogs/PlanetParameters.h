#pragma once

#include <vector>

#include "dialogs/ParameterFacts.h"

class CPlanetElement;

// The stored parameters of a planet tool as its dialog shows them, in the
// dialog's layout order, the defaults read from the element's model. The
// planet dialogs lay out their controls in code, so their labels, ranges
// and conversions are written here once more; an empty list for a planet
// this file does not know.
std::vector<CParameterFacts> PlanetParameters(const CPlanetElement& planet);
