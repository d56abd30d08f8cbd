#pragma once

#include "planets/PlanetElement.h"
#include "planets/VenusModel.h"

// The Venus tool: a cloud-covered planet.
class CVenusElement : public CPlanetElement {
public:
    CVenusElement() : CPlanetElement(std::make_unique<CVenusModel>()) { m_strSection = "Venus"; }
};
