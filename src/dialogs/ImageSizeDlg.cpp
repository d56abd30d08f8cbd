#include "dialogs/ImageSizeDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>

#include "res/ToolbarIcons.h"

namespace {

const QStringList kSizes = {"320x200", "320x240", "512x384", "640x480", "800x600", "1024x768", "1152x884"};

// atoi's reading, saturating instead of overflowing.
int ReadInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - '0'), 1LL + INT_MAX);
    if (negative)
        value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

CImageSizeDlg::CImageSizeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Set Image Size");
    auto* picture = new QLabel;
    picture->setPixmap(ImageSizePicture());
    auto* text = new QLabel(
        "&Choose one of the image sizes below or enter a custom size such as 48x48, 150x100, 800x900, etc.");
    text->setWordWrap(true);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_pEdit = new QLineEdit;
    m_pList = new QListWidget;
    m_pList->addItems(kSizes);
    text->setBuddy(m_pEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
    connect(buttons, &QDialogButtonBox::accepted, this, &CImageSizeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CImageSizeDlg::reject);
    connect(m_pList, &QListWidget::currentTextChanged, m_pEdit, &QLineEdit::setText);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &CImageSizeDlg::accept);

    auto* combo = new QVBoxLayout;
    combo->setSpacing(0);
    combo->addWidget(m_pEdit);
    combo->addWidget(m_pList);
    auto* grid = new QGridLayout(this);
    grid->addWidget(picture, 0, 0, Qt::AlignTop);
    grid->addWidget(text, 0, 1);
    grid->addWidget(line, 1, 1);
    grid->addLayout(combo, 2, 1);
    grid->addWidget(buttons, 0, 2, 3, 1, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    resize(380, 260);

    m_pList->setCurrentRow(1);
    m_pEdit->setFocus();
    m_pEdit->selectAll();
}

std::optional<std::pair<int, int>> CImageSizeDlg::ParseSize(const QString& text)
{
    qsizetype x = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == 'x' || text[i] == 'X') {
            x = i;
            break;
        }
    }
    if (x < 0 || x + 1 >= text.size())
        return std::nullopt;
    return std::make_pair(ReadInt(text.left(x)), ReadInt(text.mid(x + 1)));
}

void CImageSizeDlg::accept()
{
    m_strSize = m_pEdit->text();
    std::optional<std::pair<int, int>> size = ParseSize(m_strSize);
    if (!size) {
        QApplication::beep();
        m_pEdit->setFocus();
        return;
    }
    m_nWidth = size->first;
    m_nHeight = size->second;
    QDialog::accept();
}
