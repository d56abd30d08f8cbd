/*
 * Keeps the program's light list, scales a light's colour into its diffuse colour and appends the
 * sun.
 */
#include "planets/LightSource.h"

#include <new>

CLightList g_lightList;

const CLightSource::Rgba& CLightSource::ScaledDiffuse(float factor)
{
    for (int i = 0; i < 3; ++i)
        m_diffuse[i] = m_color[i] * factor;
    m_diffuse[3] = 1.0f;
    // Refers to the member, so the next call overwrites it.
    return m_diffuse;
}

bool CreateSunLight(CLightList& list)
{
    try {
        auto sun = std::make_unique<CLightSource>();
        sun->m_strName = "Sun";
        list.push_back(std::move(sun));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
