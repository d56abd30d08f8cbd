#pragma once

#include <QDialog>
#include <optional>
#include <utility>

class QLineEdit;
class QListWidget;

// "Set Image Size": the size of a new picture, typed as WIDTHxHEIGHT or
// picked from the list. A text without an 'x' or 'X', or with nothing after
// it, is refused with a beep and the dialog stays open.
class CImageSizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CImageSizeDlg(QWidget* parent = nullptr);

    // Width and height as atoi reads the text before and after the first
    // 'x' or 'X' (leading blanks and a sign, up to the first non-digit, 0
    // without digits; values beyond an int saturate). Nothing when refused.
    static std::optional<std::pair<int, int>> ParseSize(const QString& text);

    QString m_strSize;
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    QLineEdit* SizeEdit() const { return m_pEdit; }

    void accept() override;

private:
    QLineEdit* m_pEdit;
    QListWidget* m_pList;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
