#include "dialogs/ElementField.h"

#include "dialogs/DataExchange.h"
#include "elements/Truncate.h"

namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Compilers without aggregate deduction (clang before 17) need the guide.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

void ShowElementFields(std::span<const CElementField> fields, const CDesignElement& element,
                       std::span<CShownValue> values)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const CShownScale& s = fields[i].scale;
        CShownValue& shown = values[i];
        std::visit(Overloaded{
                       [&](double CDesignElement::* m) { shown.real = (element.*m - s.offset) * s.toShown; },
                       [&](int CDesignElement::* m) { shown.integer = element.*m; },
                       [&](bool CDesignElement::* m) { shown.integer = element.*m ? 1 : 0; },
                       [&](std::uint32_t CDesignElement::* m) { shown.color = element.*m; },
                   },
                   fields[i].member);
    }
}

void TakeElementFields(std::span<const CElementField> fields, std::span<const CShownValue> values,
                       CDesignElement& element)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const CShownScale& s = fields[i].scale;
        const CShownValue& shown = values[i];
        std::visit(Overloaded{
                       [&](double CDesignElement::* m) { element.*m = shown.real * s.fromShown + s.offset; },
                       [&](int CDesignElement::* m) { element.*m = shown.integer; },
                       [&](bool CDesignElement::* m) { element.*m = shown.integer != 0; },
                       [&](std::uint32_t CDesignElement::* m) { element.*m = shown.color; },
                   },
                   fields[i].member);
    }
}

void AddExchangeFields(std::span<const CElementField> fields, std::span<CShownValue> values,
                       CDataExchange& exchange)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const CElementField& f = fields[i];
        switch (f.control) {
        case FieldControl::kReal:
            if (f.ranged)
                exchange.Real(f.controlId, values[i].real, f.minimum, f.maximum);
            else
                exchange.Real(f.controlId, values[i].real);
            break;
        case FieldControl::kInteger:
            if (f.ranged)
                exchange.Int(f.controlId, values[i].integer, SaturatingTrunc(f.minimum), SaturatingTrunc(f.maximum));
            else
                exchange.Int(f.controlId, values[i].integer);
            break;
        case FieldControl::kCheck:
            exchange.Check(f.controlId, values[i].integer);
            break;
        case FieldControl::kColor:
        case FieldControl::kCarried:
            break;
        }
    }
}
