#include "shell/QtPictureReader.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "image/AlphaComposite.h"
#include "image/ImageBuffer.h"
#include "shell/QtPictureFormat.h"

namespace {

// A JPEG of more pixels than this is first decoded at an eighth of its size:
// a header may claim a huge picture whose data ends after a few bytes, and
// the damage shows in the small decode before the large buffer is made.
constexpr std::int64_t kCheckFirstPixels = std::int64_t(1) << 24;

bool TooLarge(const QSize& size)
{
    return std::int64_t(size.width()) * size.height() > CImageBuffer::kMaxPixels;
}

// Collects, for its lifetime, the warnings Qt's image plug-ins give on this
// thread. The JPEG decoder reports missing or corrupt data only this way
// and then fills the rest of the picture with grey.
class CDecoderWarnings {
public:
    CDecoderWarnings() : m_pOuter(t_pActive)
    {
        t_pActive = this;
        if (!m_pOuter)
            s_previous = qInstallMessageHandler(Handle);
    }
    ~CDecoderWarnings()
    {
        t_pActive = m_pOuter;
        if (!m_pOuter)
            qInstallMessageHandler(s_previous);
    }
    CDecoderWarnings(const CDecoderWarnings&) = delete;
    CDecoderWarnings& operator=(const CDecoderWarnings&) = delete;

    // The first warning, or empty when there was none.
    const QString& First() const { return m_strFirst; }
    // The first warning of damage to the picture itself, or empty. Many
    // cameras and editors leave stray bytes between segments, which the JPEG
    // decoder reports as "extraneous bytes" while it decodes every pixel.
    const QString& FirstDamage() const { return m_strFirstDamage; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        const bool decoder = context.category && qstrncmp(context.category, "qt.gui.imageio", 14) == 0;
        if (t_pActive && decoder && type == QtWarningMsg) {
            if (t_pActive->m_strFirst.isEmpty())
                t_pActive->m_strFirst = text;
            if (t_pActive->m_strFirstDamage.isEmpty() && !text.contains("extraneous bytes"))
                t_pActive->m_strFirstDamage = text;
            return;
        }
        if (s_previous)
            s_previous(type, context, text);
    }

    static thread_local CDecoderWarnings* t_pActive;
    static inline QtMessageHandler s_previous = nullptr;
    CDecoderWarnings* m_pOuter;  // a collection this one is nested in, which installed the handler
    QString m_strFirst;
    QString m_strFirstDamage;
};

thread_local CDecoderWarnings* CDecoderWarnings::t_pActive = nullptr;

// The decoded picture, or a null one when the decoder failed or reported
// damage, with its words in reason when it gave any. scale 8 decodes an
// eighth of the width and height.
QImage Decode(const QString& path, const QSize& size, int scale, QString& reason)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(scale == 1);  // a photograph's orientation tag turns it upright
    if (scale > 1)
        reader.setScaledSize(QSize((size.width() + scale - 1) / scale, (size.height() + scale - 1) / scale));
    CDecoderWarnings warnings;
    QImage decoded = reader.read();
    reason = decoded.isNull() ? warnings.First() : warnings.FirstDamage();
    return reason.isEmpty() ? decoded : QImage();
}

}  // namespace

QString CQtPictureReader::FormatOf(const QString& path)
{
    // A pipe or a device is never read here: the core's readers refuse it.
    if (!QFileInfo(path).isFile())
        return QString();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    for (const CQtPictureFormat& known : kQtPictureFormats)
        if (format == known.qtName)
            return known.name;
    return QString();
}

QString CQtPictureReader::OpenPatterns()
{
    const QList<QByteArray> present = QImageReader::supportedImageFormats();
    QStringList patterns;
    for (const CQtPictureFormat& known : kQtPictureFormats)
        if (present.contains(known.qtName))
            patterns.append(known.patterns);
    return patterns.join(' ');
}

BmpReadResult CQtPictureReader::Read(const QString& path, std::uint32_t background, CImageBuffer& image,
                                     QString* reason)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return BmpReadResult::kRefused;
    const QSize size = reader.size();
    if (TooLarge(size))
        return BmpReadResult::kOutOfMemory;
    // The header may not tell the size: the decoder itself then stops at
    // the largest picture the buffer takes, in 16-bit channels with alpha.
    QImageReader::setAllocationLimit(int((CImageBuffer::kMaxPixels * 8) >> 20));
    QString why;
    const bool checkFirst =
        reader.format() == "jpeg" && std::int64_t(size.width()) * size.height() > kCheckFirstPixels;
    const QImage decoded =
        checkFirst && Decode(path, size, 8, why).isNull() ? QImage() : Decode(path, size, 1, why);
    if (decoded.isNull()) {
        if (reason)
            *reason = why;
        return BmpReadResult::kRefused;
    }
    if (TooLarge(decoded.size()))
        return BmpReadResult::kOutOfMemory;
    const QImage rgba = decoded.convertToFormat(QImage::Format_RGBA8888);
    CImageBuffer picture;
    if (rgba.isNull() || !picture.Create(rgba.width(), rgba.height()))
        return BmpReadResult::kOutOfMemory;
    for (int y = 0; y < rgba.height(); ++y)
        CAlphaComposite::Row(rgba.constScanLine(y), rgba.width(), background, picture.Row(rgba.height() - 1 - y));
    image.Swap(picture);
    return BmpReadResult::kOk;
}
