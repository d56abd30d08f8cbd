#pragma once

#include <span>

#include "tools/ElementField.h"

class CDataExchange;

// Adds the exchanged fields (all but colours) to exchange in table order.
void AddExchangeFields(std::span<const CElementField> fields, std::span<CShownValue> values,
                       CDataExchange& exchange);
