// PNG files, decoded from memory with the reader the file path uses.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "image/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CImageBuffer image;
    MakeStartPicture(image);
    const BmpReadResult outcome = CPngCodec::Decode(std::span(data, size), 0x00306090, image);
    CheckRead(outcome == BmpReadResult::kOk, outcome, image);
    return 0;
}
