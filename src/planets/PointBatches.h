#pragma once

#include <functional>

#include "planets/PointVertex.h"

struct CSurfacePoint;

// The rows of a sphere render's pass, made on a pool of model threads and
// handed to the calling thread, which draws them with OpenGL, a chunk of
// whole rows at a time: in row order, straight from the buffer a worker
// filled, with one wake-up per chunk. The calling thread makes no rows
// itself while there are workers, since with a software OpenGL it does the
// vertex work of every point and is the one that limits the render.
class CPointBatches {
public:
    // Whole rows as one block of vertices.
    struct Chunk {
        int firstRow = 0;
        int rows = 0;
        const CPointVertex* vertices = nullptr;
        const int* rowEnds = nullptr;  // rowEnds[i]: the vertices of rows firstRow to firstRow + i
    };
    // Writes the vertices of a row (at most rowVertices) to out and returns
    // their count; scratch is the thread's own scratchPoints surface points.
    using Produce = std::function<int(int row, CPointVertex* out, CSurfacePoint* scratch)>;
    // Draws a chunk; false ends the pass.
    using Consume = std::function<bool(const Chunk&)>;

    // The model threads of a render: half the hardware's threads (at least
    // two), at most VASTARIA_THREADS. The other half is left to OpenGL: the
    // thread that submits and a software rasteriser's own threads, one per
    // core, whose work grows with the points while the model keeps ahead of
    // them with fewer threads; more model threads only slow them down.
    static int ModelThreads();

    // Produces rows [0, rows) on `threads` threads (one: all on the calling
    // thread, a chunk made, then drawn) and consumes every chunk on the
    // calling thread in order. idle() runs on the calling thread at least
    // every 20 ms while it waits for a chunk. Once g_bCancelRender is set no
    // new row starts. Throws std::bad_alloc, before any row, when the
    // buffers cannot be had.
    static void Run(int rows, int rowVertices, int scratchPoints, int threads, const Produce& produce,
                    const Consume& consume, const std::function<void()>& idle);
};
