#pragma once

#include <string>

class CImageBuffer;

// The editor's way to the bitmap reader and the 256-colour writer. Builds
// whose picture buffer lacks one of them still compile; the call then fails
// and the Available function says why.
bool BitmapReadingAvailable();
bool Bitmap256WritingAvailable();
// False, with image unchanged, when the file is refused or reading is unavailable.
bool LoadBitmapFile(CImageBuffer& image, const std::string& path);
// A 256-colour file with a quantised palette; false on failure or when unavailable.
bool SaveBitmapFile8(const CImageBuffer& image, const std::string& path);
