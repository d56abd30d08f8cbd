#pragma once

#include <cstdint>
#include <string>

#include "image/PixelRect.h"
#include "tools/RecipeStep.h"

class CImageBuffer;

// A design made again at a factor of its size, from 1 to 16: the picture's
// sides and every rectangle's edges are multiplied and rounded half up, each
// edge on its own (an edge e lands on floor(e x factor + 0.5)), so that
// rectangles that met still meet. Seeds, states and settings stay as they
// are: the elements are drawn afresh into their larger rectangles. The base
// picture and pasted pictures are enlarged with CImageResampler.
class CRecipeScaler {
public:
    static constexpr double kMinFactor = 1.0;
    static constexpr double kMaxFactor = 16.0;
    // Scaled edges are kept within what a rectangle may hold.
    static constexpr int kEdgeLimit = 1000000000;

    explicit CRecipeScaler(double factor) : m_factor(factor) {}
    // A number from kMinFactor to kMaxFactor ("4", "2.5", "1e1"), written
    // without blanks; false for anything else.
    static bool ParseFactor(const std::string& text, double& factor);
    double Factor() const { return m_factor; }

    // The side of a picture, as wide as it may come.
    std::int64_t Side(int side) const;
    int Edge(int edge) const;
    CPixelRect Rect(const CPixelRect& rect) const;
    // Whether a picture of width x height made at the factor is one that
    // CImageBuffer can hold; else a message that gives the sizes.
    bool Fits(int width, int height, std::string& message) const;
    // The picture enlarged to the factor, in place; false without memory
    // (the picture is then as it was).
    bool ScalePicture(CImageBuffer& picture) const;
    // The step with its rectangle scaled; a paste keeps its picture, which
    // LandedPaste then fits to that rectangle.
    CRecipeStep Step(const CRecipeStep& step) const;

    // A paste whose picture is to be stretched to its rectangle, cut to the
    // part that lands on a picture of width x height: landed has that part's
    // rectangle and pixels (a transparent paste's left-out pixels the key
    // colour exactly, with a tolerance of zero). False when nothing lands
    // (landed is then the step as it was) or there is no memory; noMemory
    // tells which.
    static bool LandedPaste(const CRecipeStep& paste, int width, int height, CRecipeStep& landed, bool& noMemory);

private:
    double m_factor;
};
