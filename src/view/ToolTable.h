#pragma once

#include <string>

// What the user interface shows of each design tool, indexed like the view's
// tool array (ToolIndex in tools/ToolSet.h).
struct CToolInfo {
    int commandId;
    const char* menuText;
    // Status-bar prompt, then after '\n' the tooltip.
    const char* prompt;
};

const CToolInfo& ToolInfo(int tool);
// The tool's name as its tooltip gives it ("Star Field").
std::string ToolTitle(int tool);
// The tool of a command id, or -1.
int ToolFromCommand(int commandId);
