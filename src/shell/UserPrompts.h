#pragma once

#include <QString>
#include <iterator>
#include <optional>

#include "shell/QtPictureFormat.h"

class QWidget;

// Every question the editor puts to the user, and every file it hands to the
// desktop, goes through these functions. Tests install an answerer so that no
// modal window blocks them and no viewer starts.
// kGoOnPngCancel: "Save Anyway" (kYes), "Save as PNG..." (kNo), "Cancel".
// kRecoverDiscardLater: "Recover" (kYes, the default), "Discard" (kNo), "Later" (kCancel).
enum class PromptButtons { kOk, kYesNoCancel, kGoOnPngCancel, kRecoverDiscardLater };
enum class PromptIcon { kInformation, kExclamation, kQuestion };
enum class PromptAnswer { kOk, kYes, kNo, kCancel };

// The Save As entries, numbered from 1: "256 Color Bitmap", "24-bit Bitmap",
// "All Files" (24-bit bitmaps), "PNG Image", then one "... Image" entry for
// each of kQtPictureFormats in its order (JPEG, TIFF, WebP).
constexpr int kSaveFormat256Color = 1;
constexpr int kSaveFormat24Bit = 2;
constexpr int kSaveFormatAllFiles = 3;
constexpr int kSaveFormatPng = 4;
constexpr int kSaveFormatFirstQt = 5;
// What the Export Recipe question hands the answerer as its format: its one
// entry, "Vastaria Recipe (*.vrecipe)".
constexpr int kSaveFormatRecipe = kSaveFormatFirstQt + int(std::size(kQtPictureFormats));

class CPromptAnswerer {
public:
    virtual ~CPromptAnswerer() = default;
    virtual PromptAnswer AnswerMessage(const QString& text, PromptButtons buttons, PromptIcon icon) = 0;
    // A path, or nothing for Cancel.
    virtual std::optional<QString> AnswerOpenFile(const QString& folder) = 0;
    // A path, or nothing for Cancel. The question starts in folder with
    // proposedName (which may be a whole path); formatIndex comes in as the
    // entry to preselect and goes out as the entry chosen.
    virtual std::optional<QString> AnswerSaveFile(const QString& folder, const QString& proposedName,
                                                  int& formatIndex) = 0;
    // False when the desktop could not open the file.
    virtual bool OpenWithDesktop(const QString& path) = 0;
};

// Installs the answerer; null gives the real dialogs back. The caller keeps ownership.
void SetPromptAnswerer(CPromptAnswerer* answerer);

PromptAnswer ShowMessageBox(QWidget* parent, const QString& text, PromptButtons buttons = PromptButtons::kOk,
                            PromptIcon icon = PromptIcon::kExclamation);
// The Open dialog's filters: the bitmap and PNG files, with the formats
// Qt's image plug-ins add when any is present, then all files.
QString OpenFileFilter();
// The file dialogs give the path the user chose, never a symbolic link's target.
std::optional<QString> ChooseOpenFile(QWidget* parent, const QString& folder);
// Save As: CSaveAsDialog, starting in folder.
std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& folder, const QString& proposedName,
                                      int& formatIndex);
// Where File > Export Recipe (or Save Project, as title says) writes; a name
// typed without an extension gets ".vrecipe".
std::optional<QString> ChooseRecipeFile(QWidget* parent, const QString& proposedName,
                                        const QString& title = "Export Recipe");
// Opens the file with the desktop's default viewer; false on failure,
// including a file that does not exist.
bool OpenWithDesktop(const QString& path);
