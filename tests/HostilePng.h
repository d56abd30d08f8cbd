#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small PNG files whose headers claim far more than their bytes hold: a
// reader that believes them allocates gigabytes before it finds the end.
struct HostilePng {
    std::string name;
    std::vector<std::uint8_t> bytes;

    // A 1 x 1 header, then an ancillary chunk of each kind that claims
    // 2^31 - 1 bytes and has three (44 bytes in all); and a 2^28 x 1 RGB
    // picture whose 68 bytes inflate to a few pixels.
    static std::vector<HostilePng> All();
    // The most memory this process has held at once, in bytes: what a test
    // reads before and after a refusal to see what the refusal cost.
    static long PeakMemory();
};
