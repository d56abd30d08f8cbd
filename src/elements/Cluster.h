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
    void SetBuiltinDefaults() override;
};
