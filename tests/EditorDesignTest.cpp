// Changing a placement in the editor: a double click with the Select tool
// opens its dialog in change mode, OK renders it and the later steps again
// as the design's replay gives them, Undo and Redo walk between the two
// pictures, and Escape during the re-render leaves everything as it was.
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <vector>

#include "EditorFixture.h"
#include "TestHosts.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "dialogs/ElementPropertyDlg.h"
#include "document/VastariaDoc.h"
#include "tools/ToolSet.h"
#include "view/VastariaView.h"

namespace {

constexpr int kCoreColor = 1019;  // the star dialog's first colour button

std::vector<std::uint8_t> Bytes(const CImageBuffer& image)
{
    return std::vector<std::uint8_t>(image.Pixels(), image.Pixels() + image.ByteCount());
}

class DesignEditTest : public EditorTest {
protected:
    // Two stars, the second over part of the first, and a clear over both.
    void PlaceStars()
    {
        SelectTool(kToolStar);
        Drag({10, 10}, {90, 70});
        Drag({50, 40}, {130, 110});
        SelectTool(kToolSelect);
        Drag({60, 50}, {70, 60});
        View().OnEditClear();
        ASSERT_EQ(Doc().DesignSteps().size(), 3u);
    }
};

}  // namespace

TEST_F(DesignEditTest, ADoubleClickedPlacementTakesANewColourAndUndoGivesTheOldBytes)
{
    ASSERT_NO_FATAL_FAILURE(PlaceStars());
    const std::vector<std::uint8_t> before = Bytes(Doc().Image());
    const CDesignStepPtr first = Doc().DesignSteps()[0];
    QStringList shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CElementPropertyDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog && dialog->InChangeMode());
        for (int id : {1070, 1071, 1072, 1073, 1074})
            shown << qobject_cast<QLineEdit*>(dialog->Control(id))->text();
        QTimer::singleShot(0, [] {
            auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(chooser);
            chooser->setCurrentColor(QColor(0, 0, 255));
            chooser->accept();
        });
        qobject_cast<QPushButton*>(dialog->Control(kCoreColor))->click();
        dialog->accept();
    });
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, {20, 20});

    EXPECT_EQ(shown, QStringList({QString::number(first->recipe.start), "10", "10", "90", "70"}));
    ASSERT_EQ(Doc().DesignSteps().size(), 3u);
    const CDesignStepPtr changed = Doc().DesignSteps()[0];
    EXPECT_EQ(changed->id, first->id);
    EXPECT_EQ(changed->recipe.start, first->recipe.start);
    EXPECT_NE(changed->recipe.settings, first->recipe.settings);
    EXPECT_EQ(Doc().UndoName(), "Change Star");
    const std::vector<std::uint8_t> after = Bytes(Doc().Image());
    EXPECT_NE(after, before);
    EXPECT_EQ(PictureHash(Doc().Image()), ReplayedHash());

    EXPECT_FALSE(Doc().Undo().IsEmpty());
    EXPECT_TRUE(Bytes(Doc().Image()) == before);
    EXPECT_EQ(Doc().DesignSteps()[0], first);
    EXPECT_FALSE(Doc().Redo().IsEmpty());
    EXPECT_TRUE(Bytes(Doc().Image()) == after);
    EXPECT_EQ(Doc().DesignSteps()[0], changed);

    // Cancel changes nothing; a double click off every placement opens nothing.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, {20, 20});
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, {300, 300});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Bytes(Doc().Image()) == after);
    EXPECT_EQ(Doc().UndoName(), "Change Star");
}

TEST_F(DesignEditTest, EscapeDuringTheRerenderLeavesThePictureTheDesignAndTheHistory)
{
    ASSERT_NO_FATAL_FAILURE(PlaceStars());
    const std::vector<std::uint8_t> before = Bytes(Doc().Image());
    const std::vector<CDesignStepPtr> steps = Doc().DesignSteps();
    const std::size_t position = Doc().History().Position();
    CRecipeStep moved = steps[0]->recipe;
    moved.rect = {0, 0, 400, 300};
    // The key arrives while the first star renders and pumps the events.
    QTimer::singleShot(0, [&] { QTest::keyClick(&View(), Qt::Key_Escape); });
    EXPECT_FALSE(Doc().ChangeStep(steps[0]->id, moved));
    EXPECT_TRUE(Bytes(Doc().Image()) == before);
    EXPECT_EQ(Doc().DesignSteps(), steps);
    EXPECT_EQ(Doc().History().Position(), position);
    EXPECT_EQ(Doc().History().Count(), position);
    EXPECT_EQ(Doc().UndoName(), "Clear");
    EXPECT_TRUE(m_answerer.messages.isEmpty()) << m_answerer.messages.join("\n").toStdString();

    // Hidden, deleted, shown: each the replay, each undone exactly.
    std::vector<std::vector<std::uint8_t>> pictures{before};
    ASSERT_TRUE(Doc().SetStepHidden(steps[1]->id, true));
    EXPECT_EQ(Doc().UndoName(), "Hide Star");
    pictures.push_back(Bytes(Doc().Image()));
    EXPECT_EQ(PictureHash(Doc().Image()), ReplayedHash());
    ASSERT_TRUE(Doc().DeleteStep(steps[2]->id));
    EXPECT_EQ(Doc().UndoName(), "Delete Clear");
    pictures.push_back(Bytes(Doc().Image()));
    EXPECT_EQ(PictureHash(Doc().Image()), ReplayedHash());
    ASSERT_TRUE(Doc().SetStepHidden(steps[1]->id, false));
    EXPECT_EQ(Doc().UndoName(), "Show Star");
    EXPECT_EQ(PictureHash(Doc().Image()), ReplayedHash());
    for (std::size_t i = pictures.size(); i-- > 0;) {
        Doc().Undo();
        EXPECT_TRUE(Bytes(Doc().Image()) == pictures[i]) << i;
    }
    EXPECT_EQ(Doc().DesignSteps(), steps);
}

// A planet renders again through the editor's shared context, under a star.
TEST_F(DesignEditTest, APlanetUnderAStarChangesToItsReplay)
{
    SelectTool(kToolMoon);
    Drag({20, 20}, {120, 120});
    SelectTool(kToolStar);
    Drag({60, 60}, {160, 140});
    ASSERT_EQ(Doc().DesignSteps().size(), 2u);
    const std::vector<std::uint8_t> before = Bytes(Doc().Image());
    CRecipeStep reseeded = Doc().DesignSteps()[0]->recipe;
    reseeded.start += 1;
    reseeded.rect = {30, 10, 150, 130};
    ASSERT_TRUE(Doc().ChangeStep(Doc().DesignSteps()[0]->id, reseeded))
        << m_answerer.messages.join("\n").toStdString();
    EXPECT_EQ(Doc().UndoName(), "Change Moon");
    EXPECT_NE(Bytes(Doc().Image()), before);
    EXPECT_EQ(PictureHash(Doc().Image()), ReplayedHash());
    Doc().Undo();
    EXPECT_TRUE(Bytes(Doc().Image()) == before);
}
