#pragma once

#include <span>

#include "tools/ElementField.h"

// The parameters of the nebula as its dialog shows them, in exchange order.
std::span<const CElementField> NebulaFields();
