// The editor's command line: its own options, Qt's let through, "--" and
// the file it opens; and the build tree that gives a program its source.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/DataFolders.h"
#include "app/EditorCommandLine.h"

namespace {
using Action = CEditorCommandLine::Action;
}

TEST(EditorCommandLineTest, OptionsQtsOptionsAndFilesAreToldApart)
{
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        std::vector<std::string> files;
        const char* error;
    };
    const Case cases[] = {
        {{}, Action::kRun, {}, ""},
        {{"a.bmp", "b.png"}, Action::kRun, {"a.bmp", "b.png"}, ""},
        {{"--help"}, Action::kHelp, {}, ""},
        {{"a.bmp", "-h"}, Action::kHelp, {"a.bmp"}, ""},
        {{"--version", "--bogus"}, Action::kVersion, {}, ""},
        {{"-x.bmp"}, Action::kRefuse, {}, "unknown option '-x.bmp'"},
        {{"a.bmp", "--helpme"}, Action::kRefuse, {"a.bmp"}, "unknown option '--helpme'"},
        // "--" ends the options: what looks like one is a file.
        {{"--", "-x.bmp", "--help"}, Action::kRun, {"-x.bmp", "--help"}, ""},
        // Qt's options, with their values, one dash or two, "=value" or not.
        {{"-platform", "offscreen", "-style=fusion", "--reverse", "a.bmp"}, Action::kRun, {"a.bmp"}, ""},
        {{"--style", "-x.bmp", "b.bmp"}, Action::kRun, {"b.bmp"}, ""},
        {{"-"}, Action::kRun, {"-"}, ""},
    };
    for (const Case& c : cases) {
        const CEditorCommandLine line = CEditorCommandLine::Parse(c.arguments);
        const std::string where = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(line.action, c.action) << where;
        EXPECT_EQ(line.files, c.files) << where;
        EXPECT_EQ(line.error, c.error) << where;
    }
}

TEST(DataFoldersTest, OnlyAProgramInABuildTreeKnowsTheSourceTree)
{
    struct Case {
        const char* program;  // under the scratch root
        const char* cache;    // the folder holding a CMakeCache.txt, or "" for none
        const char* line;     // the cache's line that names a source tree
        const char* source;   // what the program is told, or "" for nothing
    };
    const Case cases[] = {
        {"build", "build", "Vastaria_SOURCE_DIR:STATIC=/src/vastaria", "/src/vastaria"},
        {"build/tests", "build", "Vastaria_SOURCE_DIR:STATIC=/src/vastaria", "/src/vastaria"},
        {"prefix/bin", "", "", ""},                                       // installed
        {"other/bin", "other", "Other_SOURCE_DIR:STATIC=/src/other", ""},  // another project's tree
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(root.filePath(c.program)));
        if (*c.cache) {
            QFile cache(root.filePath(c.cache) + "/CMakeCache.txt");
            ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
            cache.write(QByteArray("# This is the CMakeCache file.\nCMAKE_BUILD_TYPE:STRING=Release\n") + c.line +
                        "\n");
        }
        EXPECT_EQ(CDataFolders::BuildTreeSource(root.filePath(c.program)), QString(c.source)) << c.program;
    }
}
