#pragma once

#include <QColor>

// Contrast between colours as the ratio of their relative luminances (each
// plus 0.05), from 1 (alike) to 21 (black on white). 3 is the least that a
// line of a picture or a control needs to be made out against what lies
// behind it; 4.5 the least for text.
double ContrastRatio(const QColor& a, const QColor& b);
// colour, mixed toward white on a dark background or toward black on a light
// one only as far as it takes to reach ratio against background; its alpha kept.
QColor ReadableOn(const QColor& colour, const QColor& background, double ratio);

// The contrast a line needs.
constexpr double kLineContrast = 3.0;
