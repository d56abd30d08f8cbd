#include "shell/SaveAsDialog.h"

#include <QComboBox>
#include <algorithm>
#include <QLineEdit>

#include "shell/UserPrompts.h"

CSaveAsDialog::CSaveAsDialog(QWidget* parent, const QString& folder, const QString& proposedName, int formatIndex)
    : QFileDialog(parent, "Save As"), m_types(CPictureFileWriter::SaveTypes())
{
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontResolveSymlinks);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& type : m_types)
        filters.append(type.filter);
    setNameFilters(filters);
    if (!folder.isEmpty())
        setDirectory(folder);
    // The proposed name's extension, when it says a type, is the type.
    const int named = CPictureFileWriter::FormatOfName(proposedName, formatIndex);
    const int format = named != 0 ? named : formatIndex;
    const bool offered =
        std::any_of(m_types.begin(), m_types.end(), [format](const auto& type) { return type.format == format; });
    UseType(offered ? format : kSaveFormat24Bit);
    selectFile(proposedName);  // after the type, which would rewrite its extension
    // Qt's dialog itself gives the name the extension of a type the user chooses.
    connect(this, &QFileDialog::filterSelected, this, [this] { UseType(FormatIndex()); });
    connect(NameEdit(), &QLineEdit::textEdited, this, &CSaveAsDialog::NameEdited);
}

int CSaveAsDialog::FormatIndex() const
{
    const QString chosen = selectedNameFilter();
    for (const auto& type : m_types)
        if (type.filter == chosen)
            return type.format;
    return kSaveFormat24Bit;
}

QLineEdit* CSaveAsDialog::NameEdit() const
{
    return findChild<QLineEdit*>("fileNameEdit");
}

QComboBox* CSaveAsDialog::TypeBox() const
{
    return findChild<QComboBox*>("fileTypeCombo");
}

void CSaveAsDialog::UseType(int format)
{
    for (const auto& type : m_types) {
        if (type.format != format)
            continue;
        if (selectedNameFilter() != type.filter)
            selectNameFilter(type.filter);
        setDefaultSuffix(type.suffix);
    }
}

// Choosing the type would also rewrite the extension ("a.jpeg" to "a.jpg"):
// what the user typed stays as typed.
void CSaveAsDialog::NameEdited(const QString& text)
{
    const int format = CPictureFileWriter::FormatOfName(text, FormatIndex());
    if (format == 0 || format == FormatIndex())
        return;
    const int cursor = NameEdit()->cursorPosition();
    UseType(format);
    NameEdit()->setText(text);
    NameEdit()->setCursorPosition(cursor);
}
