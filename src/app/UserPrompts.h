#pragma once

#include <QString>
#include <optional>

class QWidget;

// Every question the editor puts to the user, and every file it hands to the
// desktop, goes through these functions. Tests install an answerer so that no
// modal window blocks them and no viewer starts.
enum class PromptButtons { kOk, kYesNoCancel };
enum class PromptIcon { kInformation, kExclamation, kQuestion };
enum class PromptAnswer { kOk, kYes, kNo, kCancel };

// The Save As entry after the three bitmap ones: "PNG Image (*.png)".
constexpr int kSaveFormatPng = 4;
// What the Export Recipe question hands the answerer as its format: its one
// entry, "Vastaria Recipe (*.vrecipe)".
constexpr int kSaveFormatRecipe = 5;

class CPromptAnswerer {
public:
    virtual ~CPromptAnswerer() = default;
    virtual PromptAnswer AnswerMessage(const QString& text, PromptButtons buttons, PromptIcon icon) = 0;
    // A path, or nothing for Cancel.
    virtual std::optional<QString> AnswerOpenFile(const QString& folder) = 0;
    // A path, or nothing for Cancel. formatIndex comes in as the entry to
    // preselect (1 "256 Color Bitmap", 2 "24-bit Bitmap", 3 "All Files",
    // kSaveFormatPng "PNG Image") and goes out as the entry chosen.
    virtual std::optional<QString> AnswerSaveFile(const QString& proposedName, int& formatIndex) = 0;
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
std::optional<QString> ChooseOpenFile(QWidget* parent, const QString& folder);
std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& proposedName, int& formatIndex);
// Where File > Export Recipe writes; a name typed without an extension gets ".vrecipe".
std::optional<QString> ChooseRecipeFile(QWidget* parent, const QString& proposedName);
// Opens the file with the desktop's default viewer; false on failure,
// including a file that does not exist.
bool OpenWithDesktop(const QString& path);
