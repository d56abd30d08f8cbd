#pragma once

#include <memory>
#include <vector>

#include "planets/GLLight.h"

// Hands out the OpenGL light indices of one context, lowest first, and owns
// the lights it handed out.
class CGLLightPool {
public:
    // OpenGL guarantees at least eight lights; Mesa offers exactly eight.
    static constexpr int kLightCount = 8;

    CGLLightPool();
    // The light with the lowest free index, or null when all are taken.
    CGLLight* Allocate();
    // Turns fixed-function lighting on or off in the current context.
    static void EnableLighting(bool enable);

private:
    int m_bFree[kLightCount];
    std::vector<std::unique_ptr<CGLLight>> m_lights;
};
