#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>
#include <cstddef>
#include <cstdint>
#include <optional>

class CHistoryStep;
class CVastariaDoc;

// The rows of the History panel: first the picture as it was made or opened
// (or, once the budget let the oldest steps go, where the history now
// starts), then one row per step of the document's history, newest last.
// Row r stands for the picture at history position r, so the current row is
// the position and the rows after it were undone.
class CHistoryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { kCurrentRole = Qt::UserRole, kUndoneRole };

    explicit CHistoryListModel(const CVastariaDoc& doc, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display: the row's text; decoration: the command's toolbar picture;
    // foreground: the palette's disabled text for an undone row;
    // kCurrentRole and kUndoneRole as booleans.
    QVariant data(const QModelIndex& index, int role) const override;

    int CurrentRow() const;
    // Reads the history again; to be called on each of its changes. A
    // history that starts afresh (nothing done, nothing let go) takes the
    // first row's text from the document as it is then.
    void Refresh();

    // "Nebula 320 × 240 at 40, 30": the step's name with its rectangle's
    // size and top-left corner in image coordinates; a star field's click,
    // which fills the selection or the picture, by its name alone.
    static QString StepText(const CHistoryStep& step);
    // The id of the design step row stands for: the one it added, or for a
    // change the one it changed; none for the first row and for a step
    // outside the design. The step may since have left the design.
    std::optional<std::uint64_t> DesignStepOf(int row) const;

private:
    QString FirstRowText() const;
    QIcon RowIcon(int row) const;

    const CVastariaDoc& m_doc;
    int m_nRows = 1;  // as the last Refresh found them, for the views' sake
    QString m_strOrigin;  // "New picture 640 × 480", "Opened sky.bmp"
    bool m_bOpened = false;
    mutable QHash<int, QIcon> m_icons;  // by command id
};
