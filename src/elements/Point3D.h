#pragma once

// A point or vector in the space of the 3-D noise.
struct CPoint3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
