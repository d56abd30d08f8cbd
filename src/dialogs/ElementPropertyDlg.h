#pragma once

#include <functional>
#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

#include "tools/ElementField.h"
#include "dialogs/PropertyDlg.h"
#include "dialogs/SpinField.h"

class CDesignElement;
class QGridLayout;

// What makes one element dialog: its caption, the height of its preview
// frame (dialog units; every frame is 84 wide), its fields in exchange
// order, and its element type.
struct CElementDialogDesign {
    const char* caption;
    int previewHeight;
    std::span<const CElementField> fields;
    // The star and the gas keep all their parameters when a commit fails;
    // the other elements take the dialog's fields all the same.
    bool keepsOnFailedCommit;
    const std::type_info& elementType;
    std::unique_ptr<CDesignElement> (*createElement)();
};

// The properties dialog of a design element, built from its field table:
// the preview frame at the top left, the fields in table order (which is the
// tab order) beside it, "Default properties" below. It owns an element of
// its type, which the preview renders and "Default properties" resets.
//
// Creation: construct, CopyToDialog from the tool's prototype, then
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

    // The element's parameters into the member fields. False, and nothing
    // copied, for an element of another type.
    bool CopyToDialog(const CDesignElement& element);
    // Commits the controls and copies the member fields into the element;
    // after a refusal only where the element type takes them all the same.
    // False when the commit failed or the element is of another type.
    bool CopyFromDialog(CDesignElement& element);
    void OnDefaultProperties();
    // Hides a field's label, control and spin; it is still exchanged.
    void HideField(int controlId);

    void SetGoneHandler(std::function<void()> handler) { m_onGone = std::move(handler); }
    CDesignElement* Element() const { return m_pElement.get(); }
    std::span<const CElementField> Fields() const { return m_design.fields; }
    std::span<const CShownValue> Values() const { return m_values; }

protected:
    void OnWindowGone() override;

private:
    struct CFieldWidgets {
        QWidget* label = nullptr;
        QWidget* control = nullptr;
        QWidget* spin = nullptr;
    };

    void BuildControls();
    void AddField(QGridLayout& grid, int row, std::size_t index);
    void OnColorButton(std::size_t index);
    void SyncSpinPositions(bool setRange);

    const CElementDialogDesign& m_design;
    std::vector<CShownValue> m_values;     // one per field; the exchange refers into it
    std::vector<CSpinField> m_spinFields;  // one per field; used by the real fields with a spin
    std::vector<CFieldWidgets> m_widgets;
    QWidget* m_pPreviewFrame = nullptr;    // stands in the layout until the pane replaces it
    std::unique_ptr<CDesignElement> m_pElement;
    std::function<void()> m_onGone;
    bool m_bGone = false;
};
