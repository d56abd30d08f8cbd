// An element dialog's change mode: the values, seed and rectangle of a
// placement already made, committed with OK.
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <limits>

#include "dialogs/ElementPropertyDlg.h"
#include "shell/UserPrompts.h"

namespace {
constexpr int kSeedId = 1070;
constexpr int kRectIds[] = {1071, 1072, 1073, 1074};
// Far beyond any picture, well inside an int when added to.
constexpr long kMostCoordinate = 1 << 24;
}  // namespace

// Adds a "Placement" box and OK/Cancel below the controls the dialog already has, bound to this
// object's copies of the rectangle and seed. The layout must already be a QGridLayout, since the
// cast below is used unchecked.
void CElementPropertyDlg::EnterChangeMode(const CPixelRect& rect, std::int32_t seed, bool isState)
{
    m_bChangeMode = true;
    m_changeRect = rect;
    m_nChangeSeed = seed;
    setModal(true);

    auto* box = new QGroupBox("Placement", this);
    auto* grid = new QGridLayout(box);
    auto addEdit = [&](int id, const char* label, int row, int column) {
        auto* caption = new QLabel(label, box);
        auto* edit = new QLineEdit(box);
        edit->setFixedWidth(DialogUnits(40, 0).width());
        caption->setBuddy(edit);
        grid->addWidget(caption, row, column);
        grid->addWidget(edit, row, column + 1);
        AddControl(id, edit);
    };
    addEdit(kSeedId, isState ? "&State:" : "S&eed:", 0, 0);
    // The seed is exchanged without limits of its own, unlike the coordinates below.
    m_exchange.Int(kSeedId, m_nChangeSeed);
    const char* labels[] = {"&Left:", "To&p:", "Ri&ght:", "&Bottom:"};
    // Same order as labels and kRectIds, so that index i means one side in all three arrays.
    int* sides[] = {&m_changeRect.left, &m_changeRect.top, &m_changeRect.right, &m_changeRect.bottom};
    for (int i = 0; i < 4; ++i) {
        // Two pairs to a row: Left (i = 0) lands at row 1, column 0, Top at row 1, column 2, Right
        // at row 2, column 0 and Bottom at row 2, column 2.
        addEdit(kRectIds[i], labels[i], 1 + i / 2, (i % 2) * 2);
        m_exchange.Int(kRectIds[i], *sides[i], -kMostCoordinate, kMostCoordinate);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CElementPropertyDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CElementPropertyDlg::reject);
    auto* outer = qobject_cast<QGridLayout*>(layout());
    // Read before anything is added, so the box and the buttons take two fresh rows.
    const int row = outer->rowCount();
    outer->addWidget(box, row, 0, 1, 2);
    outer->addWidget(buttons, row + 1, 0, 1, 2);
}

std::optional<std::int32_t> CElementPropertyDlg::FixedSeed() const
{
    return m_bChangeMode ? std::optional<std::int32_t>(m_nChangeSeed) : std::nullopt;
}

// In change mode the fields are copied first, because the rectangle test needs the typed sides. A
// missing element, a refused field or an empty rectangle returns early and leaves the dialog open.
void CElementPropertyDlg::accept()
{
    if (m_bChangeMode) {
        if (!m_pElement || !CopyFromDialog(*m_pElement))
            return;
        if (m_changeRect.IsEmpty()) {
            ShowMessageBox(this, "The rectangle must have a width and a height: Right must be greater than Left "
                                 "and Bottom greater than Top.",
                           PromptButtons::kOk, PromptIcon::kExclamation);
            return;
        }
    }
    CPropertyDlg::accept();
}
