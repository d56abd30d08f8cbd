#pragma once

#include <span>
#include <string>
#include <vector>

#include "tools/ParameterFacts.h"

// What `vastaria-render --help TOOL` prints and the help page's parameter
// tables, both drawn from the dialogs' field tables. Tools are the indices
// of tools/ToolSet.h.

// Whether the tool has parameters to describe (every tool but Select).
bool HasParameterHelp(int tool);
// The short names of those tools, comma-separated: "starfield, cluster, ...".
std::string ParameterHelpTools();

// The field table of the tool's dialog, in exchange order; empty for Select.
std::span<const CElementField> ToolFields(int tool);

// The tool's stored parameters in its dialog's layout order, those without a
// control last; the defaults are what the tool's element holds after
// LoadDefaults from empty settings. Leaves the settings store and the random
// generator as it found them. Empty for a tool without parameters.
std::vector<CParameterFacts> ToolParameters(int tool);
// The same for the tool's element as it stands: each default is the value
// element holds, as text that reads back to the same number.
std::vector<CParameterFacts> ElementParameters(int tool, const CDesignElement& element);

// The text of --help TOOL: one line per parameter with its --set spelling,
// default, the range the dialog accepts in stored units, and its control.
std::string ToolParameterText(int tool);

// The manual page's paragraphs (roff) of the tool's settings: each setting
// as --set names it, its default, the range in stored units and its meaning.
std::string ParameterManText(int tool);

// The help page's <table> of the parameters the tool's dialog shows: label,
// meaning and the range as the dialog takes it.
std::string ParameterTableHtml(int tool);

// page with the text between each "<!-- parameters:TOOL -->" and the next
// "<!-- /parameters -->" replaced by ParameterTableHtml(TOOL). False, with a
// message in error, for a marker of an unknown tool or one left open.
bool RegenerateParameterTables(const std::string& page, std::string& result, std::string& error);
