/*
 * Supplies fixed texts for the version and licence; the build line changes only when this file is
 * recompiled, not at every link.
 */
#include "res/VastariaVersion.h"

#ifndef VASTARIA_VERSION
#error "the build passes the project's version as VASTARIA_VERSION"
#endif

std::string CVastariaVersion::Number()
{
    return VASTARIA_VERSION;
}

std::string CVastariaVersion::BuildLine()
{
    return std::string("Build:  ") + __DATE__ + "  " + __TIME__;
}

std::string CVastariaVersion::LicenceLine()
{
    return "Copyright (c) 2026 The Vastaria developers. MIT License.";
}
