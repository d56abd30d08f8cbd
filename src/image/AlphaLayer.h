#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CImageBuffer;

// A layer with straight alpha recovered from two renders of the same
// elements, one over black and one over white. Where an element blends its
// colour t with opacity a, black becomes t·a and white 255 + (t − 255)·a,
// so a = 1 − (white − black) / 255 and t = black / a, exact up to the
// blend's truncation. Where an element adds light, white saturates and the
// layer is the straight-alpha pixel that gives the same result over black.
//
// The layer is worked out a row at a time from the two pictures, which it
// refers to and which must outlive its use: a large layer costs no memory
// beyond theirs.
class CAlphaLayer {
public:
    // Takes the two pictures, which must be of one size; false, with the
    // layer left empty, otherwise.
    bool FromBlackWhite(const CImageBuffer& overBlack, const CImageBuffer& overWhite);
    // Writes an 8-bit RGBA PNG file as CImageBuffer::SavePng writes.
    bool SavePng(const std::string& path, std::string* reason = nullptr) const;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // Red, green, blue, alpha of each pixel of row y, counted from the top,
    // into out (4 x Width() bytes).
    void Row(int y, std::uint8_t* out) const;
    // Every row, from the top; empty for an empty layer.
    std::vector<std::uint8_t> Rgba() const;

    // One pixel: the channel values over black and over white, in the same
    // order, to colour and alpha in the same order.
    static void Separate(const std::uint8_t black[3], const std::uint8_t white[3], std::uint8_t out[4]);

private:
    const CImageBuffer* m_pOverBlack = nullptr;
    const CImageBuffer* m_pOverWhite = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
