// Opening and saving the document's picture.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

#include "document/VastariaDoc.h"
#include "image/BitmapReadResult.h"
#include "shell/AppSettings.h"
#include "shell/EventLog.h"
#include "shell/PictureFileReader.h"
#include "shell/PictureFileWriter.h"
#include "shell/QtPictureFormat.h"
#include "shell/UserPrompts.h"

namespace {

// Why path cannot be opened for reading, or empty when it can or is no
// regular file: only a regular file is opened to learn whether it can be, as
// a FIFO would wait for a writer; any other kind the reader refuses unopened.
QString CannotOpen(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QString::fromLocal8Bit(std::strerror(ENOENT));
    QFile file(path);
    return info.isFile() && !file.open(QIODevice::ReadOnly) ? file.errorString() : QString();
}

QString WithReason(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : text + "\n" + reason;
}

}  // namespace

bool CVastariaDoc::OnOpenDocument(const QString& path)
{
    // Messages name the path as chosen, a symbolic link and not its target.
    const QString name = QFileInfo(path).fileName();
    const QString unopened = CannotOpen(path);
    if (!unopened.isEmpty()) {
        ShowMessage(QString("Failed to open document.\n%1: %2").arg(QDir::toNativeSeparators(path), unopened));
        return false;
    }
    if (IsProjectPath(path))
        return OnOpenProject(path);
    // The reader leaves the picture as it was when it refuses the file.
    // Transparent parts take the background colour of new pictures.
    QString format, reason;
    const BmpReadResult outcome =
        CPictureFileReader::Read(path, g_appSettings.bkgndColor, Image(), &format, &reason);
    if (outcome != BmpReadResult::kOk) {
        ShowMessage(outcome == BmpReadResult::kOutOfMemory
                        ? QString("Out of memory.")
                        : WithReason(QString("%1 is not a %2 file that Vastaria can read.").arg(name, format), reason));
        return false;
    }
    m_nWidth = Image().Width();
    m_nHeight = Image().Height();
    m_bModified = false;
    m_strLossyAgreed.clear();
    StartHistory();
    m_recipe.StartFromPicture(m_nWidth, m_nHeight, g_appSettings.bkgndColor);
    SetPathName(path);
    CEventLog::Write("opened " + QFile::encodeName(path).toStdString());
    emit UpdateAllViews();
    emit HistoryChanged();
    return true;
}

int CVastariaDoc::FormatFor(const QString& path) const
{
    const int named = CPictureFileWriter::FormatOfName(path, m_nSaveFormat);
    return named != 0 ? named : m_nSaveFormat;
}

bool CVastariaDoc::OnSaveDocument(const QString& path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    std::string reason;
    if (CPictureFileWriter::Write(Image(), path, FormatFor(path), &reason)) {
        SetModifiedFlag(false);
        CEventLog::Write("saved " + name);
        return true;
    }
    CEventLog::Write("save failed " + name);
    // Short of a write in place failing part-way, the writers leave whatever
    // was at path as it was; say so, and why, instead of failing silently.
    ShowMessage(QString("%1 could not be saved.\n%2")
                    .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(reason.c_str())));
    return false;
}

// Nothing when the save of path goes on: its type keeps every pixel, or the
// user agreed to this path's losses before or now. Else what the user chose
// instead came of: Cancel, or a Save As proposing the name with ".png".
std::optional<bool> CVastariaDoc::AskBeforeLossy(const QString& path)
{
    const CQtPictureFormat* qt = CPictureFileWriter::QtFormat(FormatFor(path));
    const QFileInfo file(path);
    const QString agreed = file.absoluteFilePath();
    if (!qt || !qt->lossy || agreed == m_strLossyAgreed)
        return std::nullopt;
    const PromptAnswer answer = ShowMessageBox(
        m_pWindow,
        QString("Saving as %1 loses some of the picture's detail, a little more each time.\n"
                "Save %2 as %1 anyway, or save a PNG file, which keeps every pixel?")
            .arg(qt->name, file.fileName()),
        PromptButtons::kGoOnPngCancel, PromptIcon::kQuestion);
    if (answer == PromptAnswer::kCancel)
        return false;
    if (answer == PromptAnswer::kNo)
        return SaveAs(file.dir().filePath(file.completeBaseName() + ".png"), kSaveFormatPng);
    m_strLossyAgreed = agreed;
    return std::nullopt;
}

bool CVastariaDoc::OnFileSave()
{
    if (m_strPathName.isEmpty() || CPictureFileWriter::FormatOfName(m_strPathName, m_nSaveFormat) == 0)
        return OnFileSaveAs();
    if (std::optional<bool> instead = AskBeforeLossy(m_strPathName))
        return *instead;
    return OnSaveDocument(m_strPathName);
}

QString CVastariaDoc::ProposedSaveName() const
{
    if (!m_strPathName.isEmpty())
        return m_strPathName;
    QString title = m_bProjectTitle ? QFileInfo(m_strProjectPath).completeBaseName() : Title();
    qsizetype cut = title.size();
    for (QChar c : QString(" #%;/\\")) {
        qsizetype at = title.indexOf(c);
        if (at >= 0)
            cut = std::min(cut, at);
    }
    return title.left(cut) + ".BMP";
}

QString CVastariaDoc::StartFolder() const
{
    if (!m_strPathName.isEmpty())
        return QFileInfo(m_strPathName).absolutePath();
    const QString last = QString::fromStdString(g_appSettings.fileFolder);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return QFileInfo(last).absoluteFilePath();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

bool CVastariaDoc::OnFileSaveAs()
{
    return SaveAs(ProposedSaveName(), FormatFor(ProposedSaveName()));
}

bool CVastariaDoc::SaveAs(const QString& proposedName, int preselected)
{
    int chosen = preselected;
    std::optional<QString> path = ChooseSaveFile(m_pWindow, StartFolder(), proposedName, chosen);
    if (!path)
        return false;
    // An extension that names a type wins over the entry: the file holds
    // what its name says.
    const int named = CPictureFileWriter::FormatOfName(*path, chosen);
    m_nSaveFormat = named != 0                                                ? named
                    : chosen >= kSaveFormat256Color && chosen < kSaveFormatRecipe ? chosen
                                                                              : kSaveFormat24Bit;
    if (std::optional<bool> instead = AskBeforeLossy(*path))
        return *instead;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool saved = OnSaveDocument(*path);
    QApplication::restoreOverrideCursor();
    if (saved)
        SetPathName(*path);
    return saved;
}
