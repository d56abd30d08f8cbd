// What the editor's Save writes into, and what it says when it cannot.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "EditorFixture.h"
#include "app/VastariaApp.h"
#include "app/VastariaDoc.h"
#include "image/ImageBuffer.h"

namespace {

// Everything written into the pipe until its writer closes it; five seconds
// without a byte end the wait, so that a save that never opens it fails.
QByteArray ReadPipe(const QString& path)
{
    QByteArray bytes;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    pollfd waiting = {fd, POLLIN, 0};
    char buffer[65536];
    while (::poll(&waiting, 1, 5000) > 0) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EAGAIN))
            break;
        if (n > 0)
            bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

}  // namespace

TEST_F(EditorTest, SavingIntoAPipeWritesThePictureAndKeepsThePipe)
{
    const QString pipe = FilePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const std::string reference = QFile::encodeName(FilePath("reference.bmp")).toStdString();
    ASSERT_TRUE(Doc().Image().SaveBmp24(reference));
    Doc().SetModifiedFlag();
    m_answerer.savePath = pipe;
    QByteArray piped;
    std::thread reader([&] { piped = ReadPipe(pipe); });
    EXPECT_TRUE(Doc().OnFileSaveAs());
    reader.join();
    QFile file(QString::fromStdString(reference));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(piped, file.readAll());
    struct stat st;
    EXPECT_TRUE(::stat(QFile::encodeName(pipe).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(m_answerer.messages.isEmpty());
}

TEST_F(EditorTest, AFailedSaveSaysWhyOnASecondLine)
{
    const QString folder = FilePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    Doc().SetModifiedFlag();
    m_answerer.savePath = folder;
    EXPECT_FALSE(Doc().OnFileSaveAs());
    EXPECT_EQ(m_answerer.messages,
              QStringList{QDir::toNativeSeparators(folder) + " could not be saved.\n" + std::strerror(EISDIR)});
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().PathName().isEmpty());
}
