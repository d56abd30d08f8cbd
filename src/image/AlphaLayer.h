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
class CAlphaLayer {
public:
    // Replaces the layer by the one of the two pictures, which must be of one
    // size; false, with the layer left empty, otherwise or when the memory
    // cannot be had.
    bool FromBlackWhite(const CImageBuffer& overBlack, const CImageBuffer& overWhite);
    // Writes an 8-bit RGBA PNG file as CImageBuffer::SavePng writes.
    bool SavePng(const std::string& path, std::string* reason = nullptr) const;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // Red, green, blue, alpha of each pixel, rows from the top.
    const std::vector<std::uint8_t>& Rgba() const { return m_rgba; }

    // One pixel: the channel values over black and over white, in the same
    // order, to colour and alpha in the same order.
    static void Separate(const std::uint8_t black[3], const std::uint8_t white[3], std::uint8_t out[4]);

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<std::uint8_t> m_rgba;
};
