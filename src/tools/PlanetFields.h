#pragma once

#include <span>

#include "tools/ElementField.h"

// The planets' parameters as their dialogs lay them out, in exchange order.
std::span<const CElementField> VenusFields();
std::span<const CElementField> MoonFields();
std::span<const CElementField> EarthFields();
