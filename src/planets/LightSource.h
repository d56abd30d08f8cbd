#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

// A light's colours. The planets are lit by the first light of g_lightList,
// the "Sun"; its direction and strength come from CLightSettings.
class CLightSource {
public:
    using Rgba = std::array<float, 4>;

    // diffuse := colour * factor for red, green and blue; alpha 1.
    const Rgba& ScaledDiffuse(float factor);

    std::string m_strName;
    Rgba m_color = {1.0f, 1.0f, 1.0f, 1.0f};
    Rgba m_ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    Rgba m_specular = {1.0f, 1.0f, 1.0f, 1.0f};
    Rgba m_diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
};

using CLightList = std::vector<std::unique_ptr<CLightSource>>;

// The lights of the program; empty at start. The view fills it with the sun
// when it opens and empties it when it closes; a render with no light draws
// nothing.
extern CLightList g_lightList;

// Appends a new light named "Sun". False, with the list unchanged, when the
// memory cannot be had.
bool CreateSunLight(CLightList& list);
