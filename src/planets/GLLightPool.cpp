/*
 * A flag for each index records whether it is free, and an index once handed out stays taken for
 * the pool's lifetime.
 */
#include "planets/GLLightPool.h"

#include <GL/gl.h>

CGLLightPool::CGLLightPool()
{
    for (int& free : m_bFree)
        free = 1;
}

CGLLight* CGLLightPool::Allocate()
{
    for (int i = 0; i < kLightCount; ++i) {
        if (m_bFree[i]) {
            m_lights.push_back(std::make_unique<CGLLight>(i));
            m_bFree[i] = 0;
            // The pointer stays valid when the vector grows, since only the unique_ptrs move.
            return m_lights.back().get();
        }
    }
    return nullptr;
}

void CGLLightPool::EnableLighting(bool enable)
{
    if (enable)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
}
