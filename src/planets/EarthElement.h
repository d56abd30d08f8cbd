#pragma once

#include "planets/EarthModel.h"
#include "planets/PlanetElement.h"

// The Earth tool: oceans, continents, ice and clouds under an atmosphere ring.
class CEarthElement : public CPlanetElement {
public:
    CEarthElement() : CPlanetElement(std::make_unique<CEarthModel>()) { m_strSection = "Earth"; }
};
