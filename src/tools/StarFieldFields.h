#pragma once

#include <span>

#include "tools/ElementField.h"

// The parameters of the star field and the cluster as their dialog shows them,
// in exchange order.
std::span<const CElementField> StarFieldFields();
