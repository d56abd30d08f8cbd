/*
 * Links the tool numbers of ToolIndex to their short names and to freshly made design elements.
 * The names sit in an array indexed by tool number, which ToolName and ToolFromName read in
 * opposite directions, while CreateToolElement goes by enumerator.
 */
#include "tools/ToolSet.h"

#include "elements/Cluster.h"
#include "elements/InterstellarGas.h"
#include "elements/LensFlare.h"
#include "elements/Nebula.h"
#include "elements/SelectionTool.h"
#include "elements/Star.h"
#include "elements/StarField.h"
#include "elements/Vortex.h"
#include "planets/EarthElement.h"
#include "planets/MoonElement.h"
#include "planets/VenusElement.h"

namespace {
// The order must be that of ToolIndex: gas stands at index 5 because kToolGas is 5. A name left
// out would leave an empty entry at the end, which an empty name would then match.
constexpr std::string_view kToolNames[kToolCount] = {"select", "starfield", "cluster", "nebula",
                                                     "star",   "gas",       "vortex",  "lensflare",
                                                     "venus",  "moon",      "earth"};
}

std::unique_ptr<CDesignElement> CreateToolElement(int tool)
{
    switch (tool) {
    case kToolSelect:
        return std::make_unique<CSelectionTool>();
    case kToolStarField:
        return std::make_unique<CStarField>();
    case kToolCluster:
        return std::make_unique<CCluster>();
    case kToolNebula:
        return std::make_unique<CNebula>();
    case kToolStar:
        return std::make_unique<CStar>();
    case kToolGas:
        return std::make_unique<CInterstellarGas>();
    case kToolVortex:
        return std::make_unique<CVortex>();
    case kToolLensFlare:
        return std::make_unique<CLensFlare>();
    case kToolVenus:
        return std::make_unique<CVenusElement>();
    case kToolMoon:
        return std::make_unique<CMoonElement>();
    case kToolEarth:
        return std::make_unique<CEarthElement>();
    default:
        return nullptr;
    }
}

std::string_view ToolName(int tool)
{
    return tool >= 0 && tool < kToolCount ? kToolNames[tool] : std::string_view();
}

int ToolFromName(std::string_view name)
{
    // Case counts: "star" gives 4, "Star" gives -1.
    for (int i = 0; i < kToolCount; ++i)
        if (kToolNames[i] == name)
            return i;
    return -1;
}
