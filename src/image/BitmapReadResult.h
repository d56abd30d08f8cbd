#pragma once

// What became of an attempt to read a bitmap (a file or a packed block).
enum class BmpReadResult {
    kOk,           // the picture is in the buffer
    kCannotOpen,   // the file could not be opened or read
    kRefused,      // not a bitmap, or one that is malformed or of a kind this reader does not take
    kOutOfMemory,  // too large to hold: the caller reports "Out of memory."
};
