#pragma once

#include <cstdint>
#include <string>

#include "image/BitmapFormat.h"
#include "image/ImageBuffer.h"

// A stream (standard input) as a picture file: its bytes are copied into an
// anonymous file in memory, which the picture readers then take as they take
// any regular file, with all their checks. The copy ends at kMaxBytes, so an
// endless stream costs no more than the largest picture file.
class CSpooledInput {
public:
    // The largest bitmap of the largest picture: 32 bits a pixel with every
    // header; no picture this program takes needs more.
    static constexpr std::uint64_t kMaxBytes =
        14 + CBitmapFormat::kMaxHeadBytes + 4 * std::uint64_t(CImageBuffer::kMaxPixels);

    CSpooledInput() = default;
    CSpooledInput(const CSpooledInput&) = delete;
    CSpooledInput& operator=(const CSpooledInput&) = delete;
    ~CSpooledInput();

    // Reads fd to its end. False with why in error: a terminal (no picture
    // comes from a keyboard), more than maxBytes, a failed read, or a signal
    // (CTerminalRenderHost::Interruption then tells which).
    bool Spool(int fd, std::string& error, std::uint64_t maxBytes = kMaxBytes);
    // The copy's name for the readers, valid while this object lives.
    std::string Path() const;

private:
    int m_fd = -1;
};
