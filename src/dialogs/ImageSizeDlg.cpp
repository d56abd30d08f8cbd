#include "dialogs/ImageSizeDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <climits>

#include "res/ToolbarIcons.h"

namespace {

// An entry of the list: the size the edit field takes when it is chosen,
// and what the list says about it.
struct CSizeEntry {
    const char* size;
    const char* label;
};

// The classic sizes first, as they always were, then screen, square and
// print sizes. Print sizes come in both orientations as entries of their
// own, so one click gives the shape wanted and the edit field always shows
// exactly the size that will be made.
constexpr CSizeEntry kSizes[] = {
    {"320x200", nullptr},
    {"320x240", nullptr},
    {"512x384", nullptr},
    {"640x480", nullptr},
    {"800x600", nullptr},
    {"1024x768", nullptr},
    {"1152x884", nullptr},
    {"1920x1080", "Full HD"},
    {"2560x1440", "QHD"},
    {"3840x2160", "4K UHD"},
    {"7680x4320", "8K UHD"},
    {"4096x4096", "4K square"},
    {"8192x8192", "8K square"},
    {"2480x3508", "A4 portrait, 300 dpi"},
    {"3508x2480", "A4 landscape, 300 dpi"},
    {"3508x4961", "A3 portrait, 300 dpi"},
    {"4961x3508", "A3 landscape, 300 dpi"},
    {"2400x3000", "8 \u00d7 10 in portrait, 300 dpi"},
    {"3000x2400", "10 \u00d7 8 in landscape, 300 dpi"},
};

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
    for (const CSizeEntry& entry : kSizes) {
        const QString size = entry.size;
        auto* item = new QListWidgetItem(entry.label ? size + " (" + entry.label + ")" : size, m_pList);
        item->setData(Qt::UserRole, size);
    }
    text->setBuddy(m_pEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
    connect(buttons, &QDialogButtonBox::accepted, this, &CImageSizeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CImageSizeDlg::reject);
    connect(m_pList, &QListWidget::currentItemChanged, m_pEdit, [this](QListWidgetItem* item) {
        if (item)
            m_pEdit->setText(item->data(Qt::UserRole).toString());
    });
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
    // Wide enough for the longest entry beside the scroll bar (with a few
    // pixels for the items' margins), and tall enough for most of the list.
    m_pList->setMinimumWidth(m_pList->sizeHintForColumn(0) + 2 * m_pList->frameWidth() +
                             style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    m_pList->setMinimumHeight(m_pList->sizeHintForRow(0) * 12 + 2 * m_pList->frameWidth());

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
