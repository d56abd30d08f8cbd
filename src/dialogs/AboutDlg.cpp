/*
 * Builds a fixed-size box in its constructor and places it when it is shown. The constructor makes
 * the labels, records them in m_labels under their ids for Label(), and adds them to a grid that
 * makes the dialog their owner. The static text methods draw on CVastariaVersion and need no
 * dialog.
 */
#include "dialogs/AboutDlg.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "dialogs/DialogUnits.h"
#include "res/VastariaVersion.h"

namespace {
constexpr int kProductNamePixels = 22;
}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About Vastaria");
    setFont(QFont("Arial", 8));
    // The font must be set before this, since the size is worked out from font().
    setFixedSize(DialogUnitsToPixels(font(), 255, 127));

    auto* icon = new QLabel;
    QIcon appIcon = QApplication::windowIcon();
    if (appIcon.isNull())
        appIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
    icon->setPixmap(appIcon.pixmap(32, 32));

    auto* name = new QLabel("Vastaria");
    QFont nameFont("Arial");
    nameFont.setPixelSize(kProductNamePixels);
    nameFont.setWeight(QFont::Normal);
    name->setFont(nameFont);
    auto* version = new QLabel(VersionLine());
    auto* build = new QLabel(BuildLine());
    auto* licence = new QLabel(QString::fromStdString(CVastariaVersion::LicenceLine()));
    m_labels = {{IDC_PRODUCT_NAME, name}, {IDC_VERSION, version}, {IDC_BUILD, build}, {IDC_LICENCE, licence}};

    auto* line = new QFrame;
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // OK carries the cancel command: it, Escape and the close box all close.
    auto* ok = new QPushButton("OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    // The icon spans the four text rows; the line and the button below span both columns.
    grid->addWidget(icon, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(name, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(build, 2, 1);
    grid->addWidget(licence, 3, 1);
    grid->addWidget(line, 4, 0, 1, 2);
    grid->addWidget(ok, 5, 0, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
}

QString CAboutDlg::VersionLine()
{
    // The major number is padded to two characters: "Version  1.50".
    return QString("Version %1").arg(QString::fromStdString(CVastariaVersion::Number()), 5);
}

QString CAboutDlg::BuildLine()
{
    return QString::fromStdString(CVastariaVersion::BuildLine());
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The box is centred on the parent's top-level window, even when the parent is a child widget.
    // Without a parent it stays where it is.
    if (QWidget* over = parentWidget()) {
        QRect frame = frameGeometry();
        // Frame is matched with frame, title bars included, because move() also takes the frame's
        // corner.
        frame.moveCenter(over->window()->frameGeometry().center());
        move(frame.topLeft());
    }
}
