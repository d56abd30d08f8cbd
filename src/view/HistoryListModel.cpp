/*
 * Presents the document's edit history to a Qt list view. Row 0 stands for where the picture came
 * from, and row n for history step n - 1, so the history's position is also the current row and
 * rows beyond it are undone. Refresh has to run after the history changes, since rowCount answers
 * from a number stored there, while data reads the steps afresh from the document.
 */
#include "view/HistoryListModel.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>

#include "document/VastariaDoc.h"
#include "history/DesignChange.h"
#include "res/ToolbarIcons.h"
#include "shell/CommandIds.h"
#include "view/ToolTable.h"

namespace {

QString SizeAt(const QString& name, const CPixelRect& rect)
{
    return QString("%1 %2 \u00d7 %3 at %4, %5")
        .arg(name)
        .arg(rect.Width())
        .arg(rect.Height())
        .arg(rect.left)
        .arg(rect.top);
}

// The step a change of the design changed, deleted, hid or showed: the
// first it replaced, as it now stands when it is still there.
const CRecipeStep* ChangedStep(const CHistoryStep& step)
{
    // A change that only added steps has nothing in removed, so there is no step to name. The
    // result otherwise points into a design step the change refers to; it is not a copy.
    const CDesignChange* change = step.DesignChange();
    if (!change || change->removed.empty())
        return nullptr;
    const CDesignStepPtr& was = change->removed.front();
    // Equal ids mean the same step in a new state, and the new state is shown; otherwise the
    // step's old recipe serves.
    const bool kept = !change->added.empty() && change->added.front()->id == was->id;
    return kept ? &change->added.front()->recipe : &was->recipe;
}

int CommandOf(const CRecipeStep& step)
{
    switch (step.kind) {
    case CRecipeStep::Kind::kPlace:
        return ToolInfo(step.tool).commandId;
    case CRecipeStep::Kind::kPaste:
        return ID_EDIT_PASTE;
    case CRecipeStep::Kind::kCut:
        return ID_EDIT_CUT;
    case CRecipeStep::Kind::kClear:
        return ID_EDIT_CLEAR;
    }
    return 0;
}

int CommandOf(const CHistoryStep& step)
{
    switch (step.Kind()) {
    case HistoryStepKind::kPlacement:
        return ToolInfo(step.Placement()->tool).commandId;
    case HistoryStepKind::kPaste:
        return ID_EDIT_PASTE;
    case HistoryStepKind::kCut:
        return ID_EDIT_CUT;
    case HistoryStepKind::kClear:
        return ID_EDIT_CLEAR;
    case HistoryStepKind::kChange: {
        // A change takes the icon of the step it touched: altering a paste shows the paste icon.
        const CRecipeStep* changed = ChangedStep(step);
        return changed ? CommandOf(*changed) : 0;
    }
    case HistoryStepKind::kOther:
        break;
    }
    return 0;
}

// A blank picture keeps the texts of rows without one in line with the rest.
QIcon BlankIcon()
{
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

}  // namespace

CHistoryListModel::CHistoryListModel(const CVastariaDoc& doc, QObject* parent) : QAbstractListModel(parent), m_doc(doc)
{
    Refresh();
}

int CHistoryListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no rows beneath its rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : m_nRows;
}

int CHistoryListModel::CurrentRow() const
{
    return int(m_doc.History().Position());
}

void CHistoryListModel::Refresh()
{
    const CEditHistory& history = m_doc.History();
    // The origin is taken only while the history is empty and has dropped nothing. Later refreshes
    // keep that text, so a new title or size does not alter where the picture is said to come
    // from.
    if (history.Count() == 0 && history.DroppedCount() == 0) {
        m_bOpened = !m_doc.PathName().isEmpty();
        m_strOrigin = m_bOpened ? "Opened " + m_doc.Title()
                                : QString("New picture %1 \u00d7 %2").arg(m_doc.Width()).arg(m_doc.Height());
    }
    // Qt requires the row count to change between these two calls; 3 steps give 4 rows.
    beginResetModel();
    m_nRows = 1 + int(history.Count());
    endResetModel();
}

QString CHistoryListModel::StepText(const CHistoryStep& step)
{
    const QString name = QString::fromStdString(step.Name());
    switch (step.Kind()) {
    case HistoryStepKind::kPlacement:
        // A placement that continues the sequence is shown by name alone, without its rectangle.
        return step.Placement()->continuesSequence ? name : SizeAt(name, step.Placement()->rect);
    case HistoryStepKind::kPaste:
        return SizeAt(name, step.Paste()->rect);
    case HistoryStepKind::kCut:
    case HistoryStepKind::kClear:
        return SizeAt(name, step.FillRect());
    case HistoryStepKind::kChange: {
        const CRecipeStep* changed = ChangedStep(step);
        return changed && !changed->continuesSequence ? SizeAt(name, changed->rect) : name;
    }
    case HistoryStepKind::kOther:
        break;
    }
    return name;
}

std::optional<std::uint64_t> CHistoryListModel::DesignStepOf(int row) const
{
    if (row < 1 || row > int(m_doc.History().Count()))
        return std::nullopt;
    const CHistoryStep& step = m_doc.History().Step(std::size_t(row - 1));
    const CDesignChange* change = step.DesignChange();
    if (!change)
        return std::nullopt;
    // A change is identified by the step it replaced, so a deleted step still yields its id; other
    // kinds go by the step they added.
    const std::vector<CDesignStepPtr>& stands = step.Kind() == HistoryStepKind::kChange ? change->removed : change->added;
    return stands.empty() ? std::nullopt : std::optional<std::uint64_t>(stands.front()->id);
}

QString CHistoryListModel::FirstRowText() const
{
    const std::size_t dropped = m_doc.History().DroppedCount();
    return dropped > 0 ? QString("Earlier steps let go (%1)").arg(dropped) : m_strOrigin;
}

QIcon CHistoryListModel::RowIcon(int row) const
{
    const CEditHistory& history = m_doc.History();
    int command = 0;
    if (row > 0)
        command = CommandOf(history.Step(std::size_t(row - 1)));
    else if (history.DroppedCount() == 0)
        command = m_bOpened ? ID_FILE_OPEN : ID_FILE_NEW;
    // Icons are made once for each command and kept; 0 stands for the blank one.
    auto found = m_icons.find(command);
    if (found == m_icons.end())
        found = m_icons.insert(command, command != 0 ? CommandIcon(command) : BlankIcon());
    return *found;
}

QVariant CHistoryListModel::data(const QModelIndex& index, int role) const
{
    // A row the history no longer has (a change not yet refreshed) says nothing.
    if (!index.isValid() || index.row() > int(m_doc.History().Count()))
        return {};
    const int row = index.row();
    // With 5 steps of which 2 are undone, row 3 is current and rows 4 and 5 are undone.
    const bool current = row == CurrentRow(), undone = row > CurrentRow();
    switch (role) {
    case Qt::DisplayRole:
        return row == 0 ? FirstRowText() : StepText(m_doc.History().Step(std::size_t(row - 1)));
    case Qt::DecorationRole:
        return RowIcon(row);
    case Qt::ForegroundRole:
        if (undone)
            return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        // An empty value leaves the view's usual text colour.
        return {};
    case kCurrentRole:
        return current;
    case kUndoneRole:
        return undone;
    default:
        return {};
    }
}
