#pragma once

#include "planets/MoonModel.h"
#include "planets/PlanetElement.h"

// The Moon tool: a grey airless body with maria and highlands.
class CMoonElement : public CPlanetElement {
public:
    CMoonElement() : CPlanetElement(std::make_unique<CMoonModel>()) { m_strSection = "Moon"; }
};
