/*
 * Keeps the constant menu and status-bar texts of the design tools and finds them by tool index or
 * command id.
 */
#include "view/ToolTable.h"

#include "shell/CommandIds.h"
#include "tools/ToolSet.h"

namespace {
// A row's position is its tool index, so the order must match the kTool constants. A row left out
// would still compile, leaving a last entry with null texts.
const CToolInfo kTools[kToolCount] = {
    {ID_TOOL_SELECT, "&Select", "Select an area of the image to edit\nSelect"},
    {ID_TOOL_STARFIELD, "Star &Field", "Generates a star field in the selected area of the image\nStar Field"},
    {ID_TOOL_CLUSTER, "&Cluster", "Click and drag to generate a Globular Cluster\nCluster"},
    {ID_TOOL_NEBULA, "&Nebula", "Click and drag to generate a nebula\nNebula"},
    {ID_TOOL_STAR, "Sta&r", "Click and drag to generate a star\nStar"},
    {ID_TOOL_GAS, "&Interstellar Gas", "Click and drag to generate an area of interstellar gas\nInterstellar Gas"},
    {ID_TOOL_VORTEX, "&Vortex", "Click and drag to generate a vortex\nVortex"},
    {ID_TOOL_LENSFLARE, "&Lens Flare", "Click and drag to generate a Lens Flare\nLens Flare"},
    {ID_TOOL_VENUS, "Ven&us", "Click and drag to generate a Venus type planet\nVenus"},
    {ID_TOOL_MOON, "&Moon", "Click and drag to generate a moon\nMoon"},
    {ID_TOOL_EARTH, "&Earth", "Click and drag to generate an Earth type planet\nEarth"},
};
}  // namespace

const CToolInfo& ToolInfo(int tool)
{
    // An index out of range, such as the -1 of ToolFromCommand, gives the first row.
    return kTools[tool >= 0 && tool < kToolCount ? tool : 0];
}

std::string ToolTitle(int tool)
{
    const std::string prompt = ToolInfo(tool).prompt;
    // Without a '\n', find() returns npos, npos + 1 wraps to 0, and the whole prompt is the title.
    return prompt.substr(prompt.find('\n') + 1);
}

int ToolFromCommand(int commandId)
{
    for (int i = 0; i < kToolCount; ++i)
        if (kTools[i].commandId == commandId)
            return i;
    return -1;
}
