// File > Export at Size: the document's design made again at a larger size
// is what vastaria-render makes of its exported recipe with --scale, byte for
// byte, and the document, its history and the editor's state stay as they were;
// Escape stops it with nothing written.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QDir>

#include "EditorFixture.h"
#include "TestHosts.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "dialogs/ExportSizeDlg.h"
#include "document/VastariaDoc.h"
#include "view/VastariaView.h"
#include "elements/Random.h"
#include "host/SettingsStore.h"
#include "shell/CommandIds.h"
#include "tools/ToolSet.h"

namespace {

class ExportSizeTest : public EditorTest {
protected:
    // Answers the next Export at Size dialog: a width (when given) or a
    // factor, and the format.
    void AnswerSize(std::optional<int> width, double factor, bool png, QString* shown = nullptr)
    {
        QTimer::singleShot(0, &Frame(), [=] {
            auto* dialog = qobject_cast<CExportSizeDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            if (width) {
                dialog->ByWidth()->setChecked(true);
                dialog->WidthBox()->setValue(*width);
            } else {
                dialog->FactorBox()->setValue(factor);
            }
            dialog->FormatBox()->setCurrentIndex(png ? 0 : 1);
            if (shown)
                *shown = dialog->SizeLabel()->text();
            dialog->accept();
        });
    }

    QByteArray Bytes(const QString& name) const
    {
        QFile file(FilePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // vastaria-render of the exported recipe at the factor, into name.
    void Render(const QString& recipe, const QString& factor, const QString& name)
    {
        QProcess render;
        render.start(VASTARIA_RENDER, {"--recipe", FilePath(recipe), "--scale", factor, "-o", FilePath(name), "--quiet"});
        ASSERT_TRUE(render.waitForFinished(120000));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    }
};

}  // namespace

// An opened picture is the base, enlarged; the placements, a star field
// click among them, are drawn into their scaled rectangles.
TEST_F(ExportSizeTest, TheExportIsTheRenderersPictureAndLeavesTheDocumentAsItWas)
{
    CImageBuffer opened;
    MakePattern(opened, 120, 90);
    ASSERT_TRUE(opened.SaveBmp24(FilePath("opened.bmp").toStdString()));
    ASSERT_TRUE(Doc().OnOpenDocument(FilePath("opened.bmp")));
    SelectTool(kToolStar);
    Drag(QPoint(10, 10), QPoint(60, 50));
    SelectTool(kToolStarField);
    Click(QPoint(30, 30));
    SelectTool(kToolVortex);
    Drag(QPoint(50, 20), QPoint(110, 80));
    m_answerer.savePath = FilePath("design.vrecipe");
    ASSERT_TRUE(Frame().Action(ID_FILE_EXPORT_RECIPE));
    ASSERT_TRUE(Frame().Action(ID_FILE_EXPORT_AT_SIZE));
    Frame().Action(ID_FILE_EXPORT_RECIPE)->trigger();
    ASSERT_TRUE(QFile::exists(*m_answerer.savePath));

    const std::uint64_t picture = PictureHash(Doc().Image());
    const std::size_t steps = Doc().History().Count();
    const std::int32_t state = GetRandomSeed();
    CSettingsStore* store = &Profile();
    const struct {
        std::optional<int> width;
        double factor;
        bool png;
        const char* name;
        const char* scale;
        const char* size;
    } cases[] = {
        {300, 0, true, "wide.png", "2.5", "300 x 225 pixels, 2.5 times"},
        {std::nullopt, 3, false, "three.bmp", "3", "360 x 270 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        AnswerSize(c.width, c.factor, c.png, &shown);
        m_answerer.savePath = FilePath(c.name);
        Frame().Action(ID_FILE_EXPORT_AT_SIZE)->trigger();
        ASSERT_TRUE(QFile::exists(FilePath(c.name))) << m_answerer.messages.join("\n").toStdString();
        EXPECT_EQ(shown, c.size);
        Render("design.vrecipe", c.scale, QString("rendered-") + c.name);
        EXPECT_EQ(Bytes(c.name), Bytes(QString("rendered-") + c.name));
    }
    EXPECT_EQ(PictureHash(Doc().Image()), picture);
    EXPECT_EQ(Doc().History().Count(), steps);
    EXPECT_EQ(GetRandomSeed(), state);
    EXPECT_EQ(&Profile(), store);
    EXPECT_TRUE(m_answerer.messages.isEmpty()) << m_answerer.messages.join("\n").toStdString();
}

// Escape during the render writes nothing, and the next export is whole.
TEST_F(ExportSizeTest, EscapeStopsTheExportAndWritesNothing)
{
    SelectTool(kToolStar);
    Drag(QPoint(20, 20), QPoint(300, 260));
    QFile existing(FilePath("big.png"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    QString reason;
    // The key arrives while the star renders and pumps the events.
    QTimer::singleShot(0, [&] { QTest::keyClick(&View(), Qt::Key_Escape); });
    EXPECT_FALSE(Doc().ExportAtSize(FilePath("big.png"), 4, true, reason));
    EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
    EXPECT_EQ(Bytes("big.png"), "kept");
    EXPECT_EQ(QDir(FilePath("")).entryList(QDir::Files | QDir::Hidden).filter("big").size(), 1);

    ASSERT_TRUE(Doc().ExportAtSize(FilePath("big.png"), 2, true, reason)) << reason.toStdString();
    CImageBuffer written;
    ASSERT_TRUE(written.LoadPng(FilePath("big.png").toStdString(), 0));
    EXPECT_EQ(written.Width(), 2 * Doc().Width());
}
