#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// File > Export at Size: how many times larger the design is made, as a
// factor from 1 to 16 or as the width wanted (the height follows and the
// factor is shown), and whether the file is PNG or a 24-bit bitmap.
class CExportSizeDlg : public QDialog {
    Q_OBJECT
public:
    struct CChoice {
        double factor = 1.0;
        bool png = true;
    };

    CExportSizeDlg(int width, int height, QWidget* parent = nullptr);

    CChoice Choice() const;
    QRadioButton* ByFactor() const { return m_pByFactor; }
    QRadioButton* ByWidth() const { return m_pByWidth; }
    QDoubleSpinBox* FactorBox() const { return m_pFactor; }
    QSpinBox* WidthBox() const { return m_pWidth; }
    QComboBox* FormatBox() const { return m_pFormat; }
    QLabel* SizeLabel() const { return m_pSize; }

    // The dialog, modal; the choice on OK.
    static std::optional<CChoice> Run(int width, int height, QWidget* parent);

private:
    double Factor() const;
    void Update();

    int m_nWidth, m_nHeight;
    QRadioButton* m_pByFactor = nullptr;
    QRadioButton* m_pByWidth = nullptr;
    QDoubleSpinBox* m_pFactor = nullptr;
    QSpinBox* m_pWidth = nullptr;
    QComboBox* m_pFormat = nullptr;
    QLabel* m_pSize = nullptr;
    QPushButton* m_pOk = nullptr;
};
