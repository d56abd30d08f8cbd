#pragma once

#include "elements/StarField.h"

// A globular cluster: stars normally distributed about the rectangle's
// centre, four standard deviations to the inscribed ellipse, turned by the
// rotation. Shares the star field's parameters and settings code.
class CCluster : public CStarField {
public:
    CCluster();

    void Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer* backdrop,
                bool showProgress) override;
    void DrawOutline(COutlinePainter& painter, const CPixelRect& rect) override;
    // Also takes in every place a star can land: the normal samples reach
    // at most CGaussianRandom::kReach standard deviations, and a large star two
    // pixels beyond its place.
    void GetBounds(CPixelRect& rect) const override;
    double BuiltinDefault(const CElementParameter& parameter) const override;
    void SetBuiltinDefaults() override;
};
