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
