#pragma once

#include <QDialog>
#include <QMap>

class QLabel;

// The modal "About Vastaria" box: the application icon, the product name,
// the version line, the build line and the licence, above an etched line and an OK
// button that closes the box as Escape and the close box do.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_PRODUCT_NAME = 1005,
        IDC_VERSION = 1006,
        IDC_BUILD = 1007,
        IDC_LICENCE = 1008,
    };

    explicit CAboutDlg(QWidget* parent);

    // "Version  1.50": the major number is padded to two characters.
    static QString VersionLine();
    // "Build:  Mmm dd yyyy  hh:mm:ss", the date and time this program was built.
    static QString BuildLine();

    // The label with the id, or null.
    QLabel* Label(int id) const { return m_labels.value(id); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QMap<int, QLabel*> m_labels;
};
