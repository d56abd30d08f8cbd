// Packed bitmap blocks, as a clipboard hands them over.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CImageBuffer image;
    MakeStartPicture(image);
    BmpReadResult outcome;
    const bool read = image.SetFromDIB(std::span(data, size), &outcome);
    CheckRead(read, outcome, image);
    return 0;
}
