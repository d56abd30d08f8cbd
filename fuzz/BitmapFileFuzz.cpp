// Bitmap files, read through the file system as the editor opens them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One file in memory, rewritten for every input.
    static const int fd = memfd_create("bitmap", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || (size > 0 && pwrite(fd, data, size, 0) != ssize_t(size)))
        std::abort();
    CImageBuffer image;
    MakeStartPicture(image);
    BmpReadResult outcome;
    const bool read = image.LoadBmp(path, &outcome);
    CheckRead(read, outcome, image);
    return 0;
}
