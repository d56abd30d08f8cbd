/*
 * Asks for an enlargement, either as a factor or as a target width, and returns it with the file
 * format. Both ways of asking end in Factor(), which feeds the size shown by Update() as well as
 * the result built by Choice(). Changes to the spin boxes or the radio buttons run Update(), which
 * also decides whether OK is available. Run() wraps the whole exchange in one modal call.
 */
#include "dialogs/ExportSizeDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <cmath>
#include <string>

#include "tools/RecipeScaler.h"

// The width must not be zero, because Factor() divides by it.
CExportSizeDlg::CExportSizeDlg(int width, int height, QWidget* parent)
    : QDialog(parent), m_nWidth(width), m_nHeight(height)
{
    setWindowTitle("Export at Size");
    auto* form = new QFormLayout(this);
    m_pByFactor = new QRadioButton("&Factor:", this);
    m_pFactor = new QDoubleSpinBox(this);
    m_pFactor->setRange(CRecipeScaler::kMinFactor, CRecipeScaler::kMaxFactor);
    m_pFactor->setDecimals(2);
    m_pFactor->setValue(4.0);
    form->addRow(m_pByFactor, m_pFactor);
    m_pByWidth = new QRadioButton("&Width:", this);
    m_pWidth = new QSpinBox(this);
    // From the unscaled width up to the width at the largest factor, capped at 2^30 to stay inside
    // an int. Set before the value, which a spin box would otherwise clamp to its default maximum
    // of 99.
    m_pWidth->setRange(width, int(std::min<long long>(CRecipeScaler(CRecipeScaler::kMaxFactor).Side(width),
                                                      1 << 30)));
    m_pWidth->setSuffix(" pixels");
    m_pWidth->setValue(int(CRecipeScaler(4.0).Side(width)));
    form->addRow(m_pByWidth, m_pWidth);
    m_pByFactor->setChecked(true);
    m_pSize = new QLabel(this);
    form->addRow("Size:", m_pSize);
    m_pFormat = new QComboBox(this);
    m_pFormat->addItems({"PNG Image", "24-bit Bitmap"});
    form->addRow("F&ormat:", m_pFormat);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pFactor, &QDoubleSpinBox::valueChanged, this, [this] { Update(); });
    connect(m_pWidth, &QSpinBox::valueChanged, this, [this] { Update(); });
    // One connection serves both radio buttons: they exclude each other, so choosing Width also
    // toggles this one.
    connect(m_pByFactor, &QRadioButton::toggled, this, [this] { Update(); });
    // The values above were set before the connections existed, so the first size text needs this
    // call.
    Update();
}

double CExportSizeDlg::Factor() const
{
    // With a width of 800, asking for 1000 pixels gives 1000 / 800 = 1.25.
    return m_pByWidth->isChecked() ? double(m_pWidth->value()) / m_nWidth : m_pFactor->value();
}

CExportSizeDlg::CChoice CExportSizeDlg::Choice() const
{
    return {.factor = Factor(), .png = m_pFormat->currentIndex() == 0};
}

// The size the factor gives, and the factor a width gives; a size past the
// largest picture keeps OK off.
void CExportSizeDlg::Update()
{
    m_pFactor->setEnabled(m_pByFactor->isChecked());
    m_pWidth->setEnabled(m_pByWidth->isChecked());
    const CRecipeScaler scale(Factor());
    std::string tooLarge;
    const bool fits = scale.Fits(m_nWidth, m_nHeight, tooLarge);
    QString text = QString("%1 x %2 pixels").arg(scale.Side(m_nWidth)).arg(scale.Side(m_nHeight));
    if (m_pByWidth->isChecked())
        text += QString(", %1 times").arg(scale.Factor(), 0, 'g', 6);
    // The reason Fits() puts into tooLarge is not shown; the label gets its own line instead.
    if (!fits)
        text += "\nlarger than a picture may be (16384 x 16384)";
    m_pSize->setText(text);
    m_pOk->setEnabled(fits);
}

std::optional<CExportSizeDlg::CChoice> CExportSizeDlg::Run(int width, int height, QWidget* parent)
{
    CExportSizeDlg dialog(width, height, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}
