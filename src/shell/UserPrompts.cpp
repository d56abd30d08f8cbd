/*
 * Puts questions to the user in modal dialogs, or passes them to a CPromptAnswerer while one is
 * set. The functions that ask or open something test g_pAnswerer before they make any Qt dialog,
 * so an answerer keeps the program from waiting for a person. In the file choosers an empty
 * optional means that nothing was chosen.
 */
#include "shell/UserPrompts.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "shell/QtPictureReader.h"
#include "shell/SaveAsDialog.h"

namespace {

CPromptAnswerer* g_pAnswerer = nullptr;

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

// Keeps the bare pointer and takes no ownership: the answerer must live until another one, or
// null, is set in its place.
void SetPromptAnswerer(CPromptAnswerer* answerer)
{
    g_pAnswerer = answerer;
}

PromptAnswer ShowMessageBox(QWidget* parent, const QString& text, PromptButtons buttons, PromptIcon icon)
{
    if (g_pAnswerer)
        return g_pAnswerer->AnswerMessage(text, buttons, icon);
    // Every set but kOk starts as Yes, No and Cancel, and the branches below only change the words
    // on them. A caller thus gets kYes for "Recover", kNo for "Discard" and kCancel for "Later".
    QMessageBox box(ToQtIcon(icon), "Vastaria", text,
                    buttons == PromptButtons::kOk ? QMessageBox::Ok
                                                  : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    parent);
    if (buttons == PromptButtons::kGoOnPngCancel) {
        box.button(QMessageBox::Yes)->setText("Save Anyway");
        box.button(QMessageBox::No)->setText("Save as PNG...");
    } else if (buttons == PromptButtons::kRecoverDiscardLater) {
        box.button(QMessageBox::Yes)->setText("Recover");
        box.button(QMessageBox::No)->setText("Discard");
        box.button(QMessageBox::Cancel)->setText("Later");
        box.setDefaultButton(QMessageBox::Yes);
    }
    // Escape or closing the window counts as Cancel where that button exists, and as Ok in a box
    // that has Ok alone.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::kYes;
    case QMessageBox::No:
        return PromptAnswer::kNo;
    case QMessageBox::Cancel:
        return PromptAnswer::kCancel;
    default:
        return PromptAnswer::kOk;
    }
}

QString OpenFileFilter()
{
    const QString bitmaps = "Bitmap and PNG Files (*.bmp *.png)", all = "All Files (*)";
    const QString projects = "Vastaria Projects (*.vrecipe)";
    const QString more = CQtPictureReader::OpenPatterns();
    // The space after the plug-in patterns comes with them: "*.jpg *.jpeg" gives "*.bmp *.png
    // *.jpg *.jpeg *.vrecipe", and no patterns give "*.bmp *.png *.vrecipe".
    return QString("Picture Files (*.bmp *.png %1*.vrecipe);;%2;;%3;;%4")
        .arg(more.isEmpty() ? QString() : more + " ", bitmaps, projects, all);
}

std::optional<QString> ChooseOpenFile(QWidget* parent, const QString& folder)
{
    if (g_pAnswerer)
        return g_pAnswerer->AnswerOpenFile(folder);
    QString path = QFileDialog::getOpenFileName(parent, "Open", folder, OpenFileFilter(), nullptr,
                                                QFileDialog::DontResolveSymlinks);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& folder, const QString& proposedName,
                                      int& formatIndex)
{
    if (g_pAnswerer)
        return g_pAnswerer->AnswerSaveFile(folder, proposedName, formatIndex);
    CSaveAsDialog dialog(parent, folder, proposedName, formatIndex);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Set only once a file is accepted, so cancelling the dialog leaves the caller's type as it
    // was.
    formatIndex = dialog.FormatIndex();
    return dialog.selectedFiles().first();
}

std::optional<QString> ChooseRecipeFile(QWidget* parent, const QString& proposedName, const QString& title)
{
    // Tells an answerer that a recipe is being saved; the dialog below makes no use of it, and the
    // caller gets no type back.
    int format = kSaveFormatRecipe;
    if (g_pAnswerer)
        return g_pAnswerer->AnswerSaveFile(QString(), proposedName, format);
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({"Vastaria Recipe (*.vrecipe)", "All Files (*)"});
    // A name typed without an extension gets this one: "orion" becomes "orion.vrecipe".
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
    // A folder or a missing file fails here, before the desktop is asked to open anything.
    if (!QFileInfo(path).isFile())
        return false;
    // The path is made absolute because the program that opens the URL need not share this one's
    // working directory.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}
