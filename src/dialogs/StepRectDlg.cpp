/*
 * Edits a rectangle through four spin boxes, indexed so that an edge and its opposite are two
 * apart. Each change passes through OnEdgeChanged, which moves the opposite edge when the size is
 * fixed and then decides whether OK is enabled. Run wraps the whole exchange for callers.
 */
#include "dialogs/StepRectDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// Far enough past any picture's edge for a step to be moved partly off it.
constexpr int kCoordinateLimit = 1 << 24;

}  // namespace

CStepRectDlg::CStepRectDlg(const QString& title, const CPixelRect& rect, bool keepsSize, QWidget* parent)
    : QDialog(parent), m_size(rect.Width(), rect.Height()), m_bKeepsSize(keepsSize)
{
    setWindowTitle(title);
    auto* form = new QFormLayout(this);
    const char* const labels[4] = {"&Left:", "To&p:", "Ri&ght:", "&Bottom:"};  // as a placement's change mode
    const int values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    for (int edge = 0; edge < 4; ++edge) {
        m_edges[edge] = new QSpinBox(this);
        // The range comes before the value: a new spin box allows only 0 to 99 and would clamp the
        // coordinate.
        m_edges[edge]->setRange(-kCoordinateLimit, kCoordinateLimit);
        m_edges[edge]->setValue(values[edge]);
        // A paste's size is its picture's: its far edges only follow.
        m_edges[edge]->setEnabled(!keepsSize || edge < 2);
        form->addRow(labels[edge], m_edges[edge]);
        // Connected after setValue, so filling in the start values does not call OnEdgeChanged
        // while later boxes and the buttons are still null.
        connect(m_edges[edge], &QSpinBox::valueChanged, this, [this, edge] { OnEdgeChanged(edge); });
    }
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CPixelRect CStepRectDlg::Rect() const
{
    return CPixelRect(m_edges[0]->value(), m_edges[1]->value(), m_edges[2]->value(), m_edges[3]->value());
}

void CStepRectDlg::OnEdgeChanged(int edge)
{
    if (m_bKeepsSize && edge < 2) {
        // Blocked so that one edit makes one pass through here. With a width of 200, setting Left
        // to 50 sets Right to 250.
        const QSignalBlocker blocker(m_edges[edge + 2]);
        m_edges[edge + 2]->setValue(m_edges[edge]->value() + (edge == 0 ? m_size.width() : m_size.height()));
    }
    // Checked after the far edge has followed; otherwise moving Left beyond the old Right would
    // look empty.
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(!Rect().IsEmpty());
}

std::optional<CPixelRect> CStepRectDlg::Run(const QString& title, const CPixelRect& rect, bool keepsSize,
                                            QWidget* parent)
{
    CStepRectDlg dialog(title, rect, keepsSize, parent);
    // An unchanged rectangle counts as a cancel, so the caller sees a value only when there is
    // something to change.
    if (dialog.exec() != QDialog::Accepted || dialog.Rect() == rect)
        return std::nullopt;
    return dialog.Rect();
}
