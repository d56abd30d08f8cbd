#pragma once

#include <QColor>
#include <cstdint>

class QWidget;

// COLORREF (0x00BBGGRR) and QColor, both ways.
QColor ColorRefToQColor(std::uint32_t colorRef);
std::uint32_t QColorToColorRef(const QColor& color);

// The colour chooser every colour button opens: modal, starting from
// colorRef, with the application's sixteen custom colours, which take back
// whatever the user defined there, confirmed or not. True and colorRef
// replaced when the user confirms; false and colorRef unchanged otherwise.
bool ChooseColor(QWidget* parent, std::uint32_t& colorRef);
