/*
 * Builds small PNG files in memory whose length fields or dimensions promise far more data than
 * follows, and reads the process's peak memory. Header starts each file correctly; All then adds
 * either an unfinished chunk by hand or complete ones through PutChunk.
 */
#include "HostilePng.h"

#include <sys/resource.h>
#include <zlib.h>

namespace {

void PutBig(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

// A chunk with its checksum; length as it claims, which need not be the data's.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data,
              std::uint32_t length)
{
    // The checksum covers the type and the data but not the length, so start is taken after the
    // length.
    PutBig(out, length);
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

std::vector<std::uint8_t> Header(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    PutBig(ihdr, width);
    PutBig(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, not interlaced
    PutChunk(out, "IHDR", ihdr, 13);
    return out;
}

}  // namespace

std::vector<HostilePng> HostilePng::All()
{
    std::vector<HostilePng> all;
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT"}) {
        std::vector<std::uint8_t> bytes = Header(1, 1);
        // The largest length PNG permits; the file ends after three data bytes, without a
        // checksum.
        PutBig(bytes, 0x7FFFFFFF);
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), {'a', 'b', 'c'});
        all.push_back({std::string("2 GiB ") + type, bytes});
    }
    // A full row would inflate to 1 + 3 * 2^28 = 805306369 bytes; the data below gives 31.
    std::vector<std::uint8_t> wide = Header(std::uint32_t(1) << 28, 1);
    const std::uint8_t row[31] = {};  // a filter byte and ten pixels
    std::vector<std::uint8_t> deflated(compressBound(sizeof row));
    uLongf size = uLongf(deflated.size());
    compress(deflated.data(), &size, row, sizeof row);
    deflated.resize(size);
    PutChunk(wide, "IDAT", deflated, std::uint32_t(size));
    PutChunk(wide, "IEND", {}, 0);
    all.push_back({"2^28 x 1 pixels", wide});
    return all;
}

long HostilePng::PeakMemory()
{
    rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux counts in kibibytes. The peak never falls, so only growth beyond an earlier peak
    // shows.
    return usage.ru_maxrss * 1024L;
}
