#include "tools/ElementField.h"

#include "elements/Truncate.h"

namespace {

template <class T>
void Show(const T& value, const CShownScale& s, CShownValue& shown)
{
    if constexpr (std::is_floating_point_v<T>)
        shown.real = (value - s.offset) * s.toShown;
    else if constexpr (std::is_same_v<T, std::uint32_t> || std::is_same_v<T, CColor>)
        shown.color = std::uint32_t(StoredInteger(value));
    else
        shown.integer = StoredInteger(value);
}

template <class T>
void Take(const CShownValue& shown, const CShownScale& s, T& value)
{
    if constexpr (std::is_floating_point_v<T>)
        value = T(shown.real * s.fromShown + s.offset);
    else if constexpr (std::is_same_v<T, std::uint32_t> || std::is_same_v<T, CColor>)
        AssignInteger(value, int(shown.color));
    else
        AssignInteger(value, shown.integer);
}

}  // namespace

void ShowElementFields(std::span<const CElementField> fields, const CDesignElement& element,
                       std::span<CShownValue> values)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        VisitValue(fields[i].parameter->member, element,
                   [&](const auto& value) { Show(value, fields[i].parameter->scale, values[i]); });
}

void TakeElementFields(std::span<const CElementField> fields, std::span<const CShownValue> values,
                       CDesignElement& element)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        VisitValue(fields[i].parameter->member, element,
                   [&](auto& value) { Take(values[i], fields[i].parameter->scale, value); });
}
