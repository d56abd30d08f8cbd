#pragma once

#include <cstdint>
#include <span>

// Where an encoder puts the bytes of a file as it makes them, so that a file
// need not be built whole in memory beside its picture.
class CByteSink {
public:
    virtual ~CByteSink() = default;
    // Appends the bytes; false when they cannot be taken, after which every
    // later call fails too and the sink can say why.
    virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
};
