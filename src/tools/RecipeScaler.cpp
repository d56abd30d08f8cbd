/*
 * Multiplies a picture's sides, step rectangles and pixels by one factor. Sides and edges round
 * alike, so an edge on the picture's far side stays on it. ScalePicture asks Fits before it
 * allocates anything. Step changes a paste's rectangle only; LandedPaste then makes the pixels,
 * and so takes the scaled step and the scaled picture's size.
 */
#include "tools/RecipeScaler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "image/ImageBuffer.h"
#include "image/ImageResampler.h"

bool CRecipeScaler::ParseFactor(const std::string& text, double& factor)
{
    // Starting on a digit or point keeps signs, blanks, "inf" and "nan" away from from_chars.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
        return false;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the text: "2.5x" stops at the x and is refused, with factor left as
    // it was.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= kMinFactor && value <= kMaxFactor))
        return false;
    factor = value;
    return true;
}

std::int64_t CRecipeScaler::Side(int side) const
{
    return std::int64_t(std::floor(double(side) * m_factor + 0.5));
}

int CRecipeScaler::Edge(int edge) const
{
    // Halves go up below zero too: at 2.5, 3 gives floor(8.0) = 8 and -3 gives floor(-7.0) = -7.
    // The clamp comes before the cast, since converting a double outside int's range is undefined.
    const double scaled = std::floor(double(edge) * m_factor + 0.5);
    return int(std::clamp(scaled, double(-kEdgeLimit), double(kEdgeLimit)));
}

CPixelRect CRecipeScaler::Rect(const CPixelRect& rect) const
{
    return CPixelRect(Edge(rect.left), Edge(rect.top), Edge(rect.right), Edge(rect.bottom));
}

bool CRecipeScaler::Fits(int width, int height, std::string& message) const
{
    const std::int64_t scaledWidth = Side(width), scaledHeight = Side(height);
    if (scaledWidth * scaledHeight <= CImageBuffer::kMaxPixels)
        return true;
    char factor[32];
    std::snprintf(factor, sizeof factor, "%g", m_factor);
    message = std::to_string(width) + "x" + std::to_string(height) + " at " + factor + " times its size would be " +
              std::to_string(scaledWidth) + "x" + std::to_string(scaledHeight) +
              " pixels, more than a picture may hold (" + std::to_string(CImageBuffer::kMaxPixels) +
              " pixels, 16384x16384)";
    return false;
}

bool CRecipeScaler::ScalePicture(CImageBuffer& picture) const
{
    std::string unused;
    if (m_factor == 1.0)
        return true;
    if (!Fits(picture.Width(), picture.Height(), unused))
        return false;
    const int width = int(Side(picture.Width())), height = int(Side(picture.Height()));
    CImageBuffer scaled;
    if (!CImageResampler::Resample(picture, width, height, CPixelRect(0, 0, width, height), scaled))
        return false;
    // Swapped in only once resampling has succeeded, so a failure leaves picture untouched.
    picture.Swap(scaled);
    return true;
}

CRecipeStep CRecipeScaler::Step(const CRecipeStep& step) const
{
    CRecipeStep scaled = step;
    scaled.rect = Rect(step.rect);
    return scaled;
}

bool CRecipeScaler::LandedPaste(const CRecipeStep& paste, int width, int height, CRecipeStep& landed,
                                bool& noMemory)
{
    noMemory = false;
    landed = paste;
    CPixelRect inside;
    if (!paste.picture || !inside.Intersect(paste.rect, CPixelRect(0, 0, width, height)))
        return false;
    // The same part in the stretched picture's own coordinates: a paste from -10 to 90 on a
    // picture 50 wide lands on 0 to 50, which is window 10 to 60.
    CPixelRect window = inside;
    window.Offset(-paste.rect.left, -paste.rect.top);
    auto pixels = std::make_shared<CImageBuffer>();
    const bool made =
        paste.transparent
            ? CImageResampler::ResampleKeyed(*paste.picture, paste.rect.Width(), paste.rect.Height(), window,
                                             paste.color, paste.tolerance, *pixels)
            : CImageResampler::Resample(*paste.picture, paste.rect.Width(), paste.rect.Height(), window, *pixels);
    if (!made) {
        noMemory = true;
        return false;
    }
    landed.rect = inside;
    landed.picture = std::move(pixels);
    // ResampleKeyed has already applied the tolerance; using it again could drop kept pixels that
    // are merely close to the key colour.
    landed.tolerance = 0;
    return true;
}
