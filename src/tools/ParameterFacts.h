#pragma once

#include <cstdint>
#include <string>

#include "tools/ElementField.h"

// One stored parameter of a tool as `vastaria-render --help TOOL` and the
// help page describe it. The range and the spin's top are in the units the
// dialog shows; scale converts them to stored units.
struct CParameterFacts {
    std::string setting;  // "Section/Key", as --set names it
    FieldControl control = FieldControl::kReal;
    std::string label;    // the control's text without '&', ':' or "...", after its group's caption
    bool hidden = false;  // the tool's dialog hides the control but still exchanges the value
    bool ranged = false;  // whether a commit checks [minimum, maximum]
    double minimum = 0.0;
    double maximum = 0.0;
    double spinMaximum = 0.0;       // 0: no spin button; its bottom is 0
    CShownScale scale = {};
    const char* choices = nullptr;  // a drop-down list's items, their indices minimum to maximum
    std::string defaultText;        // what the element holds when the settings hold nothing
    const char* help = nullptr;     // one line for the help page
    int row = 0;                    // place in the dialog's layout
};

// The facts of one field of an element dialog's table, the default read
// from element.
CParameterFacts FactsOfField(const CElementField& field, const CDesignElement& element);

// "Streaks: Number" from the group " Streaks " and the label "&Number:".
std::string PlainLabel(const char* group, const char* label);

// Numbers as the settings file would take them back: the shortest text that
// reads as the same value (defaults), or ten significant digits (values
// computed from the dialog's factors). Colours as 0xBBGGRR.
std::string ExactNumber(double value);
std::string ExactNumber(float value);
std::string RoundedNumber(double value);
std::string ColorText(std::uint32_t color);
