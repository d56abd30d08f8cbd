/*
 * Checks CQtSettingsStore against real INI files in temporary directories: values it wrote itself,
 * text edited by hand, and the file at the user's own path. Written values are read back through a
 * second store on the same path, so they have to survive the file and not just memory. Commas get
 * the closest look, because QSettings splits an unquoted value at them into a list and loses the
 * blanks around them, while the store has to give back one text. The last test redirects
 * XDG_CONFIG_HOME for the whole process and puts the old value back at its end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "FifoGuard.h"

#include "settings/IniValueText.h"
#include "settings/QtSettingsStore.h"

TEST(QtSettingsStore, ValuesRoundTripThroughTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vastaria.ini");
    {
        // The inner scope destroys the writing store before the reading one opens the path.
        CQtSettingsStore store(path);
        store.WriteProfileString("Lens Flare", "Itensity", "0.750000");
        store.WriteProfileInt("StarField", "Color", 12632256);
        // A number this long must come back uncut: 320 digits plus the 7 characters of ".000000"
        // make the 327 checked below.
        store.WriteProfileString("Star", "Radius", std::string(320, '9') + ".000000");
        ASSERT_TRUE(store.Flush());
    }
    CQtSettingsStore store(path);
    EXPECT_TRUE(store.IsReadable());
    EXPECT_EQ(store.GetProfileString("Lens Flare", "Itensity", ""), "0.750000");
    EXPECT_EQ(store.GetProfileInt("StarField", "Color", 0), 12632256);
    EXPECT_EQ(store.GetProfileString("Star", "Radius", "").size(), 327u);
    EXPECT_EQ(store.GetProfileString("Star", "Missing", "dflt"), "dflt");
    EXPECT_EQ(store.GetProfileInt("Star", "Missing", 7), 7);
}

TEST(QtSettingsStore, HandEditedValuesReadSafely)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("edited.ini");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the store opens the file.
    std::ofstream(path.toStdString()) << "[Nebula]\nDropoff=0,5\nColor=red\nBig=99999999999\nSpaced= 42 \n";
    CQtSettingsStore store(path);
    EXPECT_EQ(store.GetProfileString("Nebula", "Dropoff", ""), "0,5");  // a list to QSettings
    EXPECT_EQ(store.GetProfileInt("Nebula", "Color", -1), -1);
    // 99999999999 does not fit a 32-bit int, so the default comes back, as it does for text that
    // is no number; no clamped or wrapped value may appear.
    EXPECT_EQ(store.GetProfileInt("Nebula", "Big", -1), -1);
    EXPECT_EQ(store.GetProfileInt("Nebula", "Spaced", -1), 42);
}

namespace {

QString WriteFile(const QTemporaryDir& dir, const std::string& text)
{
    const QString path = dir.filePath("hand.ini");
    // Binary mode writes the bytes as given, so a test decides itself which lines end in \r\n.
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    return path;
}

}  // namespace

TEST(QtSettingsStore, HandWrittenCommasComeBackWithTheirBlanks)
{
    QTemporaryDir dir;
    // The percent-encoded heading names the same section as the plain one, so File1 to File7 are
    // all looked up under "Recent File List". File7 stands twice to show that the later line wins,
    // and File1 under Options that equal entry names in two sections stay apart.
    const QString path = WriteFile(dir,
                                   "[Recent File List]\n"
                                   "File1=/tmp/hello, world.bmp\n"
                                   "File2=a,b\n"
                                   "File3=a, b ,c\n"
                                   "File4=say \"a, b\", c\n"
                                   "[Recent%20File%20List]\n"
                                   "File5=  lead, trail  \n"
                                   "File6=x, y ; a comment\n"
                                   "File7=first, value\n"
                                   "File7=last, value\n"
                                   "[Options]\n"
                                   "File1=other, section\r\n"
                                   "PasteFilePath=/home/me/odd ,  dir\r\n");
    struct Case {
        const char* section;
        const char* entry;
        const char* text;
    };
    CQtSettingsStore store(path);
    for (const Case& c : {Case{"Recent File List", "File1", "/tmp/hello, world.bmp"},
                          Case{"Recent File List", "File2", "a,b"},
                          Case{"Recent File List", "File3", "a, b ,c"},
                          Case{"Recent File List", "File4", "say a, b, c"},  // quotes are quoting marks
                          Case{"Recent File List", "File5", "lead, trail"},  // as without a comma: the ends trimmed
                          Case{"Recent File List", "File6", "x, y"},
                          Case{"Recent File List", "File7", "last, value"},
                          Case{"Options", "File1", "other, section"},
                          Case{"Options", "PasteFilePath", "/home/me/odd ,  dir"}})
        EXPECT_EQ(store.GetProfileString(c.section, c.entry, "absent"), c.text) << c.section << "/" << c.entry;
}

TEST(QtSettingsStore, FileValuesReadAsQSettingsReadsThemButForTheCommas)
{
    // Each raw value, unescaped here, against QSettings reading the same line.
    const char* raws[] = {"plain", "  lead", "trail  ", "\"quoted\"  after", "esc\\ttab", "\\x41\\102", "a\\;b",
                          "\"a;b\"", "x\\\\y", "\xC3\xBCmlaut", "\"  spaced  \"", "a\\ ", "a, b ,c", "\"a, b\", c",
                          ",lead", "trail,", "a,,b", "x, \"y\" , z", "@@at, x", "cont\\\n  inued"};
    // Each raw value gets a directory and file of its own, so nothing read for one can affect the
    // next.
    for (const char* raw : raws) {
        QTemporaryDir dir;
        const QString path = WriteFile(dir, std::string("[S]\nK=") + raw + "\n");
        QSettings settings(path, QSettings::IniFormat);
        const QVariant read = settings.value("S/K");
        QString text;
        QStringList parts;
        std::ifstream in(path.toStdString(), std::ios::binary);
        // The extra parentheses around the first iterator are needed: without them this line would
        // declare a function.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(CIniValueText::Find(QByteArray::fromStdString(bytes), "S/K", text, parts)) << raw;
        // With an unquoted comma QSettings gives a list, for example "a", "b" and "c" for a, b ,c.
        // Only the parts can be compared then, since the list no longer tells where the blanks
        // were.
        if (read.typeId() == QMetaType::QStringList) {
            EXPECT_EQ(parts, read.toStringList()) << raw;
        } else {
            // Without a list the whole value is a single part, and the text must equal it too.
            EXPECT_EQ(parts, QStringList{read.toString()}) << raw;
            EXPECT_EQ(text, read.toString()) << raw;
        }
    }
}

TEST(QtSettingsStore, TextsTheEditorWritesComeBackExactly)
{
    const std::string texts[] = {"/tmp/hello, world.bmp", " lead, trail ", "q\"uo\"te, x; y=z \\ @", "@at, x", "@@",
                                 "\xC3\xBCmlaut, ok", "a,b", "", "tab\there, x", "line\nbreak, x", "=, ;"};
    QTemporaryDir dir;
    const QString path = dir.filePath("written.ini");
    {
        CQtSettingsStore store(path);
        for (std::size_t i = 0; i < std::size(texts); ++i)
            store.WriteProfileString("Recent File List", "File" + std::to_string(i), texts[i]);
        ASSERT_TRUE(store.Flush());
    }
    CQtSettingsStore store(path);
    // The default "absent" equals none of the texts, so a key that got lost shows as a mismatch.
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(store.GetProfileString("Recent File List", "File" + std::to_string(i), "absent"), texts[i]);
}

// Where QSettings keeps the user's file is checked for a FIFO before
// QSettings opens it, which would wait for a writer forever. The store keeps
// the session's values in memory instead and never touches the FIFO.
TEST(QtSettingsStore, TheUsersOwnFileIsFoundWhereQSettingsFindsItAndAFifoThereIsLeftAlone)
{
    // Compared before XDG_CONFIG_HOME changes, so this covers the path that the surrounding
    // environment gives.
    EXPECT_EQ(CQtSettingsStore::UserFilePath(),
              QSettings(QSettings::IniFormat, QSettings::UserScope, "Zentrik Inc.", "Vastaria").fileName());
    QTemporaryDir dir;
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; the restoring code at the end relies on that difference.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    // Making a FIFO does not create its parent directory, so the directory has to exist first.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Zentrik Inc.")));
    {
        CFifoGuard fifo(dir.filePath("Zentrik Inc./Vastaria.ini").toStdString(), std::chrono::seconds(20));
        ASSERT_TRUE(fifo.Made());
        // Made without a path, the store looks up the user's file itself and so meets the FIFO
        // under the redirected directory.
        CQtSettingsStore store;
        EXPECT_EQ(store.WhyLeftAlone(), CQtSettingsStore::LeftAlone::kNotARegularFile);
        EXPECT_FALSE(store.IsReadable());
        EXPECT_EQ(store.GetProfileInt("Options", "PreviewDelay", 1), 1);
        EXPECT_TRUE(store.WriteProfileString("Options", "PasteFilePath", "/tmp/a, b"));
        EXPECT_EQ(store.GetProfileString("Options", "PasteFilePath", ""), "/tmp/a, b");
        // Flush reports success although the values stay in memory. The guard is asked only
        // afterwards, so its answers cover opening, reading, writing and flushing.
        EXPECT_TRUE(store.Flush());
        EXPECT_FALSE(fifo.Tripped());
        EXPECT_TRUE(fifo.StillAFifo());
    }
    if (config.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);
}
