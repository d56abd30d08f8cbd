#pragma once

#include <memory>
#include <string_view>

#include "elements/DesignElement.h"

// The design tools in the order of the view's tool array.
enum ToolIndex {
    kToolSelect = 0,
    kToolStarField,
    kToolCluster,
    kToolNebula,
    kToolStar,
    kToolGas,
    kToolVortex,
    kToolLensFlare,
    kToolVenus,
    kToolMoon,
    kToolEarth,
    kToolCount
};

// A new element for the tool, or null for a tool this build does not have.
std::unique_ptr<CDesignElement> CreateToolElement(int tool);
// The tool's short name as the headless renderer spells it ("starfield").
std::string_view ToolName(int tool);
// The tool of a short name, or -1.
int ToolFromName(std::string_view name);
