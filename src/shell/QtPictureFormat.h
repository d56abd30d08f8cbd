#pragma once

// A picture format that Qt's image plug-ins read and write for the editor,
// besides the bitmap and PNG files of the core's own readers and writers.
struct CQtPictureFormat {
    const char* qtName;    // as QImageReader and QImageWriter name it
    const char* name;      // as messages and the Save As entries name it
    const char* patterns;  // the file name patterns, the one Save As adds first
    int quality;           // what the writer is given: JPEG loses detail at 95, WebP keeps all at 100
    bool lossy;            // written with less detail than the picture has
};

inline constexpr CQtPictureFormat kQtPictureFormats[] = {
    {"jpeg", "JPEG", "*.jpg *.jpeg", 95, true},
    {"tiff", "TIFF", "*.tif *.tiff", -1, false},
    {"webp", "WebP", "*.webp", 100, false},
};
