// Opening and saving the document's picture.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/AppSettings.h"
#include "app/EventLog.h"
#include "app/PictureFileReader.h"
#include "app/UserPrompts.h"
#include "app/VastariaDoc.h"
#include "image/BitmapReadResult.h"
#include "image/PngCodec.h"

bool CVastariaDoc::OnOpenDocument(const QString& path)
{
    // Only a regular file is opened to learn whether it can be: a FIFO
    // would wait for a writer. Any other kind the reader refuses unopened.
    const QFileInfo info(path);
    if (!info.exists() || (info.isFile() && !QFile(path).open(QIODevice::ReadOnly))) {
        ShowMessage(QString("Failed to open document.\n%1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // The reader leaves the picture as it was when it refuses the file.
    // Transparent parts take the background colour of new pictures.
    QString format;
    const BmpReadResult outcome = CPictureFileReader::Read(path, g_appSettings.bkgndColor, Image(), &format);
    if (outcome != BmpReadResult::kOk) {
        ShowMessage(outcome == BmpReadResult::kOutOfMemory
                        ? QString("Out of memory.")
                        : QString("%1 is not a %2 file that Vastaria can read.").arg(info.fileName(), format));
        return false;
    }
    m_nWidth = Image().Width();
    m_nHeight = Image().Height();
    m_bModified = false;
    m_picture.SaveUndo(CPixelRect());
    m_recipe.StartFromPicture(m_nWidth, m_nHeight, g_appSettings.bkgndColor);
    SetPathName(path);
    CEventLog::Write("opened " + QFile::encodeName(path).toStdString());
    emit UpdateAllViews();
    return true;
}

bool CVastariaDoc::OnSaveDocument(const QString& path)
{
    std::string name = QFile::encodeName(path).toStdString();
    std::string reason;
    // A name ending in .png gets a PNG file whatever the format: a bitmap
    // under that name would be mislabelled.
    const bool png = m_nSaveFormat == kSaveFormatPng || CPngCodec::HasPngExtension(name);
    bool saved = png                            ? Image().SavePng(name, &reason)
                 : m_nSaveFormat == k256Color ? Image().SaveBmp8(name, &reason)
                                              : Image().SaveBmp24(name, &reason);
    if (saved) {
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

bool CVastariaDoc::OnFileSave()
{
    if (m_strPathName.isEmpty())
        return OnFileSaveAs();
    return OnSaveDocument(m_strPathName);
}

QString CVastariaDoc::ProposedSaveName() const
{
    if (!m_strPathName.isEmpty())
        return m_strPathName;
    QString title = Title();
    qsizetype cut = title.size();
    for (QChar c : QString(" #%;/\\")) {
        qsizetype at = title.indexOf(c);
        if (at >= 0)
            cut = std::min(cut, at);
    }
    return title.left(cut) + ".BMP";
}

bool CVastariaDoc::OnFileSaveAs()
{
    int format = k24Bit;
    std::optional<QString> path = ChooseSaveFile(m_pWindow, ProposedSaveName(), format);
    if (!path)
        return false;
    m_nSaveFormat = format >= k256Color && format <= kSaveFormatPng ? format : k24Bit;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool saved = OnSaveDocument(*path);
    QApplication::restoreOverrideCursor();
    if (saved)
        SetPathName(*path);
    return saved;
}
