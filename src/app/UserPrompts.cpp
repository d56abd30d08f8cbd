/*
 * Puts each question to one of two places: an installed answerer, which replies at once with no
 * dialog built, or a modal Qt dialog, whose outcome is translated into the program's own answers,
 * paths and format numbers. The answerer pointer is the only state that changes between calls, and
 * it is read afresh at each question, so a change takes effect with the next one. A cancelled file
 * dialog comes back as an empty optional.
 */
#include "app/UserPrompts.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "app/QtPictureReader.h"

namespace {

// Not owned: whoever installs an answerer must take it out again before destroying it, since the
// next prompt calls through this pointer.
CPromptAnswerer* g_pAnswerer = nullptr;

// The order matters: ChooseSaveFile's format numbers are positions here counted from 1, so the PNG
// entry must stay fourth to match kSaveFormatPng, and suffixFor takes the last entry for the PNG
// one.
const QStringList kSaveFilters = {"256 Color Bitmap (*.bmp)", "24-bit Bitmap (*.bmp)", "All Files (*)",
                                  "PNG Image (*.png)"};

QMessageBox::Icon ToQtIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::kInformation:
        return QMessageBox::Information;
    case PromptIcon::kQuestion:
        return QMessageBox::Question;
    default:
        return QMessageBox::Warning;
    }
}

}  // namespace

void SetPromptAnswerer(CPromptAnswerer* answerer)
{
    g_pAnswerer = answerer;
}

PromptAnswer ShowMessageBox(QWidget* parent, const QString& text, PromptButtons buttons, PromptIcon icon)
{
    if (g_pAnswerer)
        return g_pAnswerer->AnswerMessage(text, buttons, icon);
    QMessageBox box(ToQtIcon(icon), "Vastaria", text,
                    buttons == PromptButtons::kOk ? QMessageBox::Ok
                                                  : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    parent);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::kYes;
    case QMessageBox::No:
        return PromptAnswer::kNo;
    case QMessageBox::Cancel:
        return PromptAnswer::kCancel;
    // Ok is the sole button of a kOk box, so closing that box with Escape gives this answer too.
    default:
        return PromptAnswer::kOk;
    }
}

QString OpenFileFilter()
{
    const QString bitmaps = "Bitmap and PNG Files (*.bmp *.png)", all = "All Files (*)";
    const QString more = CQtPictureReader::OpenPatterns();
    if (more.isEmpty())
        return bitmaps + ";;" + all;
    // The three-argument arg() fills all markers in one pass, so a '%' inside a plug-in's pattern
    // is not taken for a marker.
    return QString("Picture Files (*.bmp *.png %1);;%2;;%3").arg(more, bitmaps, all);
}

std::optional<QString> ChooseOpenFile(QWidget* parent, const QString& folder)
{
    if (g_pAnswerer)
        return g_pAnswerer->AnswerOpenFile(folder);
    QString path = QFileDialog::getOpenFileName(parent, "Open", folder, OpenFileFilter());
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& proposedName, int& formatIndex)
{
    if (g_pAnswerer)
        return g_pAnswerer->AnswerSaveFile(proposedName, formatIndex);
    QFileDialog dialog(parent, "Save As");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(kSaveFilters);
    // A name typed without an extension gets the chosen entry's.
    auto suffixFor = [](const QString& filter) { return filter == kSaveFilters.last() ? "png" : "bmp"; };
    // A dialog has one default suffix for all its filters, so it must follow the user's choice of
    // entry. The entry shown first gets its suffix set directly below, without relying on this
    // signal.
    QObject::connect(&dialog, &QFileDialog::filterSelected,
                     [&dialog, suffixFor](const QString& filter) { dialog.setDefaultSuffix(suffixFor(filter)); });
    // Format numbers count from 1 and the list from 0: 4 picks index 3, the PNG entry. A number
    // outside the list, such as 0, falls back to the 24-bit entry.
    const QString preselected = kSaveFilters.value(formatIndex - 1, kSaveFilters[1]);
    dialog.selectNameFilter(preselected);
    dialog.setDefaultSuffix(suffixFor(preselected));
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // A filter text not in the list gives -1 + 1 = 0, which becomes 2, the 24-bit entry. A cancel
    // has returned by now and leaves the caller's number alone.
    formatIndex = int(kSaveFilters.indexOf(dialog.selectedNameFilter())) + 1;
    if (formatIndex < 1)
        formatIndex = 2;
    return dialog.selectedFiles().first();
}

std::optional<QString> ChooseRecipeFile(QWidget* parent, const QString& proposedName)
{
    // Only the answerer sees this number; whatever it writes back is dropped.
    int format = kSaveFormatRecipe;
    if (g_pAnswerer)
        return g_pAnswerer->AnswerSaveFile(proposedName, format);
    QFileDialog dialog(parent, "Export Recipe");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({"Vastaria Recipe (*.vrecipe)", "All Files (*)"});
    dialog.setDefaultSuffix("vrecipe");
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

bool OpenWithDesktop(const QString& path)
{
    if (g_pAnswerer)
        return g_pAnswerer->OpenWithDesktop(path);
    // A folder is refused here as well as a missing file.
    if (!QFileInfo(path).isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}
