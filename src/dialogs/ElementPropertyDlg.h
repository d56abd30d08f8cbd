#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <typeinfo>
#include <vector>

#include "tools/ElementField.h"
#include "dialogs/PropertyDlg.h"
#include "dialogs/SpinField.h"
#include "image/PixelRect.h"

class CColorSwatch;
class CPreviewWnd;
class CDesignElement;
class QGridLayout;
class QLabel;
class QPushButton;

// What makes one element dialog: its caption, the size of its preview frame
// (dialog units), its fields in exchange order, and its element type.
struct CElementDialogDesign {
    const char* caption;
    int previewWidth = 84;
    int previewHeight;
    std::span<const CElementField> fields;
    // The star and the gas keep all their parameters when a commit fails;
    // the other elements take the dialog's fields all the same.
    bool keepsOnFailedCommit;
    // Whether the preview renders again after a cancelled colour chooser.
    bool previewsCancelledColor = true;
    // Whether "Default properties" comes first in the tab order, before the fields.
    bool defaultsFirst = false;
    const std::type_info& elementType;
    std::unique_ptr<CDesignElement> (*createElement)();
    // Where the dialog's own element starts as a copy of the tool's (see
    // StartFrom); null: it starts as a new one.
    std::unique_ptr<CDesignElement> (*copyElement)(const CDesignElement& tool) = nullptr;
};

// The properties dialog of a design element, built from its field table:
// the preview frame at the top left, the fields in table order (which is the
// tab order) beside it, "Default properties" below. It owns an element of
// its type, which the preview renders and "Default properties" resets.
//
// Creation: construct, StartFrom and CopyToDialog the tool's element, then
// OnInitDialog, which renders the first preview, then show. When the window
// goes (closed by the user or the object deleted), the gone handler runs
// once: the view forgets the dialog and falls back to the Select tool.
class CElementPropertyDlg : public CPropertyDlg {
    Q_OBJECT
public:
    CElementPropertyDlg(QWidget* parent, const CElementDialogDesign& design);
    ~CElementPropertyDlg() override;

    void OnInitDialog() override;
    void CreatePreview() override;

    // Before OnInitDialog, where the design copies the tool's element: the
    // dialog's own element starts as that copy of tool instead of a new one.
    void StartFrom(const CDesignElement& tool);
    // The element's parameters into the member fields. False, and nothing
    // copied, for an element of another type.
    bool CopyToDialog(const CDesignElement& element);
    // Commits the controls and copies the member fields into the element;
    // after a refusal only where the element type takes them all the same.
    // False when the commit failed or the element is of another type.
    bool CopyFromDialog(CDesignElement& element);
    void OnDefaultProperties();
    // Hides a field's label, control, spin and swatch; it is still exchanged.
    void HideField(int controlId);

    // Change mode, for a placement already made: called before
    // OnInitDialog, it makes the dialog modal with OK and Cancel and shows
    // below the fields the placement's seed (a star field click's generator
    // state when isState) and its rectangle (left, top, right, bottom, image
    // coordinates), which previews start from and OK commits with the fields.
    // A refused field, or a rectangle without width or height, keeps the
    // dialog open.
    void EnterChangeMode(const CPixelRect& rect, std::int32_t seed, bool isState);
    bool InChangeMode() const { return m_bChangeMode; }
    // The seed every preview starts from in change mode; empty otherwise,
    // where each preview takes a new one for the next placement.
    std::optional<std::int32_t> FixedSeed() const;
    // In change mode, what the fields last committed.
    const CPixelRect& ChangedRect() const { return m_changeRect; }
    std::int32_t ChangedSeed() const { return m_nChangeSeed; }
    void accept() override;

    // The caption under the preview and its tooltip from the element's
    // current parameters: which size the look shown holds for. The panes
    // call it after each render.
    void ShowLookCaption();
    QLabel* LookCaption() const { return m_pLookCaption; }

    void SetGoneHandler(std::function<void()> handler) { m_onGone = std::move(handler); }
    CDesignElement* Element() const { return m_pElement.get(); }
    std::span<const CElementField> Fields() const { return m_design.fields; }
    std::span<const CShownValue> Values() const { return m_values; }
    // The value of the field whose control is controlId; throws
    // std::out_of_range for an id of no field.
    const CShownValue& ValueOf(int controlId) const;

protected:
    void OnWindowGone() override;
    // The pane that takes over the preview frame, of the frame's size.
    virtual CPreviewWnd* NewPreviewPane(QSize size);
    // What "Default properties" resets: the dialog's own element.
    virtual void SetBuiltinDefaults();

private:
    struct CFieldWidgets {
        QWidget* label = nullptr;
        QWidget* control = nullptr;
        QWidget* spin = nullptr;
        CColorSwatch* swatch = nullptr;
    };

    void BuildControls();
    QPushButton* AddDefaultsButton();
    // The group field order[k] sits in, and whether it is the check box that
    // heads that group, standing in its frame's top edge.
    const char* GroupOf(const std::vector<std::size_t>& order, std::size_t k, bool& heads) const;
    // The controls of field index at row of grid.
    void AddField(QGridLayout& grid, int row, std::size_t index);
    void AddEditField(QGridLayout& grid, int row, std::size_t index);
    void AddList(QGridLayout& grid, int row, std::size_t index);
    void AddColorButton(QGridLayout& grid, int row, std::size_t index);
    void OnColorButton(std::size_t index);
    // The swatches and the spin positions from the values; setRange: the
    // spins' ranges too, once after the first transfer.
    void SyncControls(bool setRange);

    const CElementDialogDesign& m_design;
    std::vector<CShownValue> m_values;     // one per field; the exchange refers into it
    std::vector<CSpinField> m_spinFields;  // one per field; used by the real fields with a spin
    std::vector<CFieldWidgets> m_widgets;
    QWidget* m_pPreviewFrame = nullptr;    // stands in the layout until the pane replaces it
    QLabel* m_pLookCaption = nullptr;
    std::unique_ptr<CDesignElement> m_pElement;
    std::function<void()> m_onGone;
    bool m_bGone = false;
    bool m_bChangeMode = false;
    CPixelRect m_changeRect;
    int m_nChangeSeed = 0;
};
