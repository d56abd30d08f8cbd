/*
 * Carries parameter values from an element to the numbers its dialog shows and back. For each
 * field, VisitValue hands the member's value, in its own type, to Show or Take, which picks the
 * slot of CShownValue by that type. Fields and values are matched by index, so both spans must
 * follow the same table. A planet's fields are read from and written to its surface model instead
 * of the element.
 */
#include "tools/ElementField.h"

#include "elements/Truncate.h"
#include "planets/PlanetElement.h"

namespace {

// a + b, or b itself where a is 0: a term of 0 is not in the formula, and
// adding it would turn a -0 into a 0.
float Plus(float a, float b)
{
    return a == 0.0f ? b : a + b;
}

// The single-precision line of CShownScale: its anchor and the value there.
struct CSingleLine {
    float anchor;
    float value;
    // With an anchor of 0 the value there is simply the offset.
    explicit CSingleLine(const CShownScale& s)
        : anchor(float(s.anchor)), value(float(s.anchor * s.fromShown + s.offset))
    {
    }
};

template <class T>
void Show(const T& value, const CShownScale& s, CShownValue& shown)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (s.single) {
            const CSingleLine line(s);
            shown.single = Plus(line.anchor, (float(value) - line.value) * float(s.toShown));
        } else {
            // Take does the reverse: with offset -0.8, fromShown 1.6 and toShown 0.625, a stored 0
            // shows as 0.5, and 0.5 * 1.6 - 0.8 takes it back to 0.
            shown.real = (value - s.offset) * s.toShown;
        }
    } else if constexpr (std::is_same_v<T, std::uint32_t> || std::is_same_v<T, CColor>) {
        shown.color = std::uint32_t(StoredInteger(value));
    } else {
        shown.integer = StoredInteger(value);
    }
}

template <class T>
void Take(const CShownValue& shown, const CShownScale& s, T& value)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (s.single) {
            const CSingleLine line(s);
            // Measures the distance from the anchor in single precision, the mirror of Show, so a
            // change to the conversion has to be made in both places.
            value = T(Plus(line.value, (shown.single - line.anchor) * float(s.fromShown)));
        } else {
            value = T(shown.real * s.fromShown + s.offset);
        }
    } else if constexpr (std::is_same_v<T, std::uint32_t> || std::is_same_v<T, CColor>) {
        AssignInteger(value, int(shown.color));
    } else {
        AssignInteger(value, shown.integer);
    }
}

template <class Owner>
void ShowFields(std::span<const CElementField> fields, const Owner& owner, std::span<CShownValue> values)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        VisitValue(fields[i].parameter->member, owner,
                   [&](const auto& value) { Show(value, fields[i].parameter->scale, values[i]); });
}

template <class Owner>
void TakeFields(std::span<const CElementField> fields, std::span<const CShownValue> values, Owner& owner)
{
    // ShowFields still fills the slot of a field kept by its owner, but the slot is not written
    // back, so the owner's value stands.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!fields[i].keptByOwner)
            VisitValue(fields[i].parameter->member, owner,
                       [&](auto& value) { Take(values[i], fields[i].parameter->scale, value); });
}

}  // namespace

double ShownReal(const CElementField& field, const CShownValue& value)
{
    return field.parameter->scale.single ? double(value.single) : value.real;
}

void ShowElementFields(std::span<const CElementField> fields, const CDesignElement& element,
                       std::span<CShownValue> values)
{
    if (auto* planet = dynamic_cast<const CPlanetElement*>(&element))
        ShowFields(fields, planet->Model(), values);
    else
        ShowFields(fields, element, values);
}

void TakeElementFields(std::span<const CElementField> fields, std::span<const CShownValue> values,
                       CDesignElement& element)
{
    // Goes through the model's overload so that the write happens inside TakeValues.
    if (auto* planet = dynamic_cast<CPlanetElement*>(&element))
        TakeElementFields(fields, values, planet->Model());
    else
        TakeFields(fields, values, element);
}

void ShowElementFields(std::span<const CElementField> fields, const CPlanetModel& model,
                       std::span<CShownValue> values)
{
    ShowFields(fields, model, values);
}

void TakeElementFields(std::span<const CElementField> fields, std::span<const CShownValue> values,
                       CPlanetModel& model)
{
    // Writing through TakeValues lets the model bring what it derives from these values up to
    // date; calling TakeFields on it directly would skip that.
    model.TakeValues([&](CPlanetModel& own) { TakeFields(fields, values, own); });
}
