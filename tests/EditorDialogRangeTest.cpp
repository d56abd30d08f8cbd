// Every tool's dialog refuses what --help TOOL says it refuses: a number far
// beyond any range is typed into each edit field of the dialog in turn, and
// the range its refusal names, or its acceptance, must be the one the help
// line of that setting gives.
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>

#include "EditorFixture.h"
#include "FakePreviewClock.h"
#include "app/VastariaApp.h"
#include "tools/ParameterHelp.h"
#include "dialogs/PropertyDlg.h"
#include "tools/ToolSet.h"
#include "view/ToolDialogs.h"
#include "view/VastariaView.h"

namespace {

class DialogRangeTest : public FakePreviewClockTest {
protected:
    // What the open dialog says of text in the edit field id: its range in
    // stored units as --help writes it, or "no range check" when it takes it.
    std::string RangeOf(int tool, int id, const CShownScale& scale, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(qobject_cast<CPropertyDlg*>(g_pToolDialog)->Control(id));
        const QString before = edit->text();
        edit->setText(text);
        m_answerer.messages.clear();
        CopyFromDialog(g_pToolDialog, *View().Tool(tool));
        edit->setText(before);
        if (m_answerer.messages.isEmpty())
            return "no range check";
        static const QRegularExpression kRefusal("^Please enter an? (?:number|integer) between (\\S+) and (\\S+)\\.$");
        const QRegularExpressionMatch match = kRefusal.match(m_answerer.messages.value(0));
        if (!match.hasMatch())
            return "refused: " + m_answerer.messages.value(0).toStdString();
        const auto stored = [&](int i) { return RoundedNumber(match.captured(i).toDouble() * scale.fromShown + scale.offset); };
        return stored(1) + " to " + stored(2);
    }
};

}  // namespace

TEST_F(DialogRangeTest, EachDialogRefusesWhatItsHelpLineSays)
{
    for (int tool = kToolSelect + 1; tool < kToolCount; ++tool) {
        SCOPED_TRACE(ToolName(tool));
        SelectTool(tool);
        QCoreApplication::processEvents();
        ASSERT_TRUE(qobject_cast<CPropertyDlg*>(g_pToolDialog));
        const std::string help = "\n" + ToolParameterText(tool);
        int checked = 0;
        for (const CElementField& field : ToolFields(tool)) {
            if (field.control != FieldControl::kReal && field.control != FieldControl::kInteger)
                continue;
            if (!qobject_cast<QLineEdit*>(qobject_cast<CPropertyDlg*>(g_pToolDialog)->Control(field.controlId)))
                continue;  // a drop-down list
            const std::string setting = View().Tool(tool)->SectionName() + "/" + field.parameter->key;
            SCOPED_TRACE(setting);
            const std::size_t line = help.find("\n" + setting + " ");
            ASSERT_NE(line, std::string::npos);
            const std::string helpLine = help.substr(line + 1, help.find('\n', line + 1) - line - 1);
            for (const char* text : {"1000000", "-1000000"}) {
                const std::string range = RangeOf(tool, field.controlId, field.parameter->scale, text);
                EXPECT_NE(helpLine.find("  " + range), std::string::npos) << text << " gives " << range;
            }
            ++checked;
        }
        EXPECT_GT(checked, 0);
        SelectTool(kToolSelect);
    }
}
