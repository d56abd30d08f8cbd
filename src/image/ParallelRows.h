#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CImageBuffer;

// Runs the rows of a render on all cores while the calling thread keeps the
// user interface alive. RenderRows hands the rows of a picture to whichever
// thread is free, in any order; the result is the same for any number of
// threads when each row is a pure function of its index and pixels.
class CParallelRows {
public:
    static constexpr int kMaxThreads = 256;

    // The thread count that VASTARIA_THREADS asks for. Unset or empty, it asks
    // for the hardware's thread count (at most kMaxThreads). True with count
    // set when the variable is unset, empty or a whole number from 1 to
    // kMaxThreads (decimal digits, blanks around them allowed); false when
    // it is anything else, with count the hardware's thread count and error
    // a one-line message naming the variable and its value (no program name,
    // no line break). Reads the environment on every call.
    static bool ThreadCountFromEnvironment(int& count, std::string& error);
    // The count ThreadCountFromEnvironment gives. A bad value is not silent:
    // the first call that meets it (and the first after it changes) prints
    // "vastaria: <error>; using N threads" on stderr.
    static int ThreadCount();

    // Rows [top, bottom) of image, each rendered by
    // kernel(y, row) into the 3 * width bytes of row y (which hold the row's
    // current pixels on entry). Every thread, the calling one included,
    // takes the next row not yet taken, so a thread that stalls holds up
    // only its own row. With several threads a row is rendered into a
    // buffer of its thread and lands in the picture whole, and only while
    // the calling thread is not in afterRow or a pump; once g_bCancelRender
    // is set no row starts or lands. afterRow(rowsDone) runs on the calling
    // thread with the number of rows landed so far, whenever it has grown:
    // after each row the calling thread renders, while it waits for the
    // last rows, and at the end. Within those calls a partly rendered
    // picture may be read (painted). With one thread (or a single row)
    // every row renders in place on the calling thread, in order, with
    // afterRow after each. top and bottom must lie within the picture. The
    // calling thread pumps messages (after a row of its own once 20 ms have
    // passed, and every 20 ms while it waits) only when pumpWhileWaiting is
    // set: a render without progress (a dialog's preview) must not pump, or
    // a message could start another render of the same element in the
    // middle of this one. afterRow may be empty: a render that neither
    // reports nor pumps lets its rows land without waiting for anyone.
    static void RenderRows(CImageBuffer& image, int top, int bottom,
                           const std::function<void(int, std::uint8_t*)>& kernel,
                           const std::function<void(int)>& afterRow, bool pumpWhileWaiting = true);
};
