/*
 * Moves values between an element and the shown values its dialog edits, pairing fields and values
 * by index. ShowElementFields fills the values, AddExchangeFields binds them to controls, and
 * TakeElementFields writes them back to the element. The type of the member decides which slot of
 * CShownValue is used.
 */
#include "dialogs/ElementField.h"

#include "dialogs/DataExchange.h"
#include "elements/Overloaded.h"
#include "elements/Truncate.h"

void ShowElementFields(std::span<const CElementField> fields, const CDesignElement& element,
                       std::span<CShownValue> values)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const CShownScale& s = fields[i].parameter->scale;
        CShownValue& shown = values[i];
        // Only double and float members are scaled: with offset 1 and toShown 100, a member of 1.5
        // shows as 50.
        std::visit(Overloaded{
                       [&](double CDesignElement::* m) { shown.real = (element.*m - s.offset) * s.toShown; },
                       [&](float CDesignElement::* m) { shown.real = (element.*m - s.offset) * s.toShown; },
                       [&](int CDesignElement::* m) { shown.integer = element.*m; },
                       [&](bool CDesignElement::* m) { shown.integer = element.*m ? 1 : 0; },
                       [&](std::uint32_t CDesignElement::* m) { shown.color = element.*m; },
                   },
                   fields[i].parameter->member);
    }
}

void TakeElementFields(std::span<const CElementField> fields, std::span<const CShownValue> values,
                       CDesignElement& element)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const CShownScale& s = fields[i].parameter->scale;
        const CShownValue& shown = values[i];
        // The way back: with offset 1 and fromShown 0.01, a shown 50 gives 1.5. A float member is
        // narrowed last, after the arithmetic in double.
        std::visit(Overloaded{
                       [&](double CDesignElement::* m) { element.*m = shown.real * s.fromShown + s.offset; },
                       [&](float CDesignElement::* m) { element.*m = float(shown.real * s.fromShown + s.offset); },
                       [&](int CDesignElement::* m) { element.*m = shown.integer; },
                       [&](bool CDesignElement::* m) { element.*m = shown.integer != 0; },
                       [&](std::uint32_t CDesignElement::* m) { element.*m = shown.color; },
                   },
                   fields[i].parameter->member);
    }
}

void AddExchangeFields(std::span<const CElementField> fields, std::span<CShownValue> values,
                       CDataExchange& exchange)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const CElementField& f = fields[i];
        const CElementParameter& p = *f.parameter;
        switch (f.control) {
        case FieldControl::kReal:
            if (p.ranged)
                exchange.Real(f.controlId, values[i].real, p.minimum, p.maximum);
            else
                exchange.Real(f.controlId, values[i].real);
            break;
        case FieldControl::kInteger:
            // The limits are doubles for both kinds of field, so those of an integer field are
            // converted to int first.
            if (p.ranged)
                exchange.Int(f.controlId, values[i].integer, SaturatingTrunc(p.minimum), SaturatingTrunc(p.maximum));
            else
                exchange.Int(f.controlId, values[i].integer);
            break;
        case FieldControl::kCheck:
            exchange.Check(f.controlId, values[i].integer);
            break;
        // Neither kind gets an exchange entry; their values travel through ShowElementFields and
        // TakeElementFields alone.
        case FieldControl::kColor:
        case FieldControl::kCarried:
            break;
        }
    }
}
