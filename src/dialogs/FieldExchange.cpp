/*
 * Walks an element's field table and registers the matching value of each exchanged field with the
 * dialog's data exchange, choosing the call by control kind, number type and range.
 */
#include "dialogs/FieldExchange.h"

#include "dialogs/DataExchange.h"
#include "elements/Truncate.h"

// values[i] belongs to fields[i], so values needs at least as many entries as fields.
void AddExchangeFields(std::span<const CElementField> fields, std::span<CShownValue> values,
                       CDataExchange& exchange)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const CElementField& f = fields[i];
        const CElementParameter& p = *f.parameter;
        switch (f.control) {
        case FieldControl::kReal:
            if (p.scale.single && p.ranged)
                exchange.Float(f.controlId, values[i].single, p.minimum, p.maximum);
            else if (p.scale.single)
                exchange.Float(f.controlId, values[i].single);
            else if (p.ranged)
                exchange.Real(f.controlId, values[i].real, p.minimum, p.maximum);
            else
                exchange.Real(f.controlId, values[i].real);
            break;
        // Choices take precedence over a range. Otherwise the limits, which pass through
        // SaturatingTrunc, become integers: the lens flare's streak number gets 0 to 100.
        case FieldControl::kInteger:
            // A list offers only its items: no range to check.
            if (f.choices)
                exchange.Choice(f.controlId, values[i].integer);
            else if (p.ranged)
                exchange.Int(f.controlId, values[i].integer, SaturatingTrunc(p.minimum), SaturatingTrunc(p.maximum));
            else
                exchange.Int(f.controlId, values[i].integer);
            break;
        case FieldControl::kCheck:
            exchange.Check(f.controlId, values[i].integer);
            break;
        // Nothing is registered, yet the entry still uses up its index, which keeps later values
        // in step.
        case FieldControl::kColor:
        case FieldControl::kCarried:
            break;
        }
    }
}
