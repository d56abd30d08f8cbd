#pragma once

#include <QWidget>
#include <cstdint>

// A small window that shows one colour, filling its whole area.
class CColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit CColorSwatch(QWidget* parent = nullptr);

    // colorRef is 0x00BBGGRR; the swatch repaints.
    void SetColor(std::uint32_t colorRef);
    std::uint32_t Color() const { return m_crColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t m_crColor = 255;  // pure red until set
};
