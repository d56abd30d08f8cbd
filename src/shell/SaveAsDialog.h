#pragma once

#include <QFileDialog>
#include <vector>

#include "shell/PictureFileWriter.h"

class QComboBox;
class QLineEdit;

// The Save As dialog. Its type box and the extension of the name typed keep
// in step: choosing a type gives the name that type's extension, and typing
// an extension of another type chooses that type. A name typed without an
// extension gets the chosen type's. Qt's own dialog, not the desktop's, so
// that the name can be followed while it is typed.
class CSaveAsDialog : public QFileDialog {
    Q_OBJECT
public:
    // Starts in folder with proposedName (a name or a whole path) and the
    // type its extension says chosen, else the entry formatIndex, else
    // 24-bit Bitmap (for an entry whose writer is missing).
    CSaveAsDialog(QWidget* parent, const QString& folder, const QString& proposedName, int formatIndex);

    // The entry chosen.
    int FormatIndex() const;
    QLineEdit* NameEdit() const;
    QComboBox* TypeBox() const;

private:
    void UseType(int format);
    void NameEdited(const QString& text);

    std::vector<CPictureFileWriter::CSaveType> m_types;
};
