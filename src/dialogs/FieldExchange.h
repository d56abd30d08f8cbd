#pragma once

#include <span>

#include "tools/ElementField.h"

class CDataExchange;

// Adds the exchanged fields (all but colours and carried values) to exchange
// in table order: single-precision fields as floats, drop-down lists as choices.
void AddExchangeFields(std::span<const CElementField> fields, std::span<CShownValue> values,
                       CDataExchange& exchange);
