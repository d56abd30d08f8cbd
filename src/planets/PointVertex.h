#pragma once

// One point as the sphere renderer hands it to OpenGL (the GL_C4F_N3F_V3F
// layout).
struct CPointVertex {
    float color[4];
    float normal[3];
    float position[3];
};

static_assert(sizeof(CPointVertex) == 10 * sizeof(float), "the layout of GL_C4F_N3F_V3F");
