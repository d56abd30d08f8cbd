#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "image/BitmapFormat.h"

class CByteWindow;

// A bitmap file read from disk. Only a regular file is taken: a pipe, a
// device or a folder is refused without waiting for data that may never
// come. Only the bytes the headers give a use for are read (the headers, the
// colour entries that can be indexed, and at most CBitmapFormat::DataBound()
// bytes of pixel data), so a file far longer than its picture needs costs no
// more than the picture.
class CBitmapFile {
public:
    CBitmapFile() = default;
    CBitmapFile(const CBitmapFile&) = delete;
    CBitmapFile& operator=(const CBitmapFile&) = delete;
    ~CBitmapFile();

    // Opens and reads the file. kCannotOpen when it cannot be opened or read
    // or is not a regular file, else the outcome of parsing its headers. On
    // kOk, format's spans point into this object.
    BmpReadResult Read(const std::string& path, CBitmapFormat& format);

    // The first half of Read for a file whose pixel rows are then read in
    // bands: opens the file and parses its headers; format.Data() stays empty.
    BmpReadResult ReadHeaders(const std::string& path, CBitmapFormat& format);
    // After ReadHeaders: the second half of Read, all the pixel data at once.
    BmpReadResult ReadData(CBitmapFormat& format);
    // After ReadHeaders: kRefused when the picture is far larger than the
    // file's pixel data could describe (as SetData refuses), else kOk; the
    // band and stream reads check this too.
    BmpReadResult CheckData(const CBitmapFormat& format) const;
    // After ReadHeaders of a row-coded format (CBitmapDecoder::IsRowCoded):
    // reads the pixel data in bands of about bandBytes, whole rows but for
    // the end of a truncated file, and calls band(firstRow, bytes) for each
    // in file order. kRefused as SetData refuses, kOutOfMemory when no band
    // can be had, kCannotOpen when the file fails.
    BmpReadResult ReadRowBands(const CBitmapFormat& format, std::size_t bandBytes,
                               const std::function<void(int, std::span<const std::uint8_t>)>& band);

    // After ReadHeaders: hands decode a window onto the pixel data, which
    // reads the file through a buffer of bufferBytes (at least the largest
    // Peek decode makes), or of the whole data when that is less, as decode
    // consumes it. kRefused as SetData refuses,
    // kOutOfMemory when the buffer cannot be had, kCannotOpen when the file
    // fails.
    BmpReadResult ReadStream(const CBitmapFormat& format, std::size_t bufferBytes,
                             const std::function<void(CByteWindow&)>& decode);

    // The number of bytes asked of the file so far.
    std::uint64_t BytesRead() const { return m_nBytesRead; }

private:
    BmpReadResult Open(const std::string& path);
    BmpReadResult ReadHead(CBitmapFormat& format);
    // Where the pixel data starts in the file and how much of it decoding
    // can use.
    std::uint64_t DataStart(const CBitmapFormat& format) const;
    std::uint64_t DataSize(const CBitmapFormat& format) const;
    bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size);

    int m_fd = -1;
    std::uint64_t m_nFileSize = 0;
    std::uint64_t m_nBytesRead = 0;
    std::vector<std::uint8_t> m_head;
    std::unique_ptr<std::uint8_t[]> m_pData;  // not zeroed first, as every byte is read over
};
