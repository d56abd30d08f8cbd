#pragma once

#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "shell/UserPrompts.h"

class CMainFrame;
class CVastariaApp;
class CVastariaDoc;
class CVastariaView;
class QWidget;

// Answers the editor's questions as a script says and records what was asked.
class CScriptedAnswerer : public CPromptAnswerer {
public:
    QStringList messages;
    std::deque<PromptAnswer> answers;  // for the questions; Ok when empty
    std::optional<QString> savePath;   // the Save As answer
    int saveFormat = 2;
    QString proposedName;
    QString saveFolder;  // where the last Save As question started
    int preselectedFormat = 0;
    QStringList opened;
    QStringList openable;  // files the desktop can open

    PromptAnswer AnswerMessage(const QString& text, PromptButtons, PromptIcon) override;
    QStringList openFolders;           // where each open-file question started
    std::optional<QString> openPath;   // the open-file answer
    std::optional<QString> AnswerOpenFile(const QString& folder) override
    {
        openFolders.append(folder);
        return openPath;
    }
    std::optional<QString> AnswerSaveFile(const QString& folder, const QString& proposed, int& formatIndex) override;
    bool OpenWithDesktop(const QString& path) override;
};

// A running editor on a settings file of its own, with scripted answers.
class EditorTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the editor; SetUp starts one with no arguments.
    void Start(const QStringList& arguments = {});
    void Stop();

    CMainFrame& Frame() const;
    CVastariaView& View() const;
    CVastariaDoc& Doc() const;
    QWidget* Viewport() const;
    QString SettingsPath() const { return m_dir.filePath("settings.ini"); }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

    // Presses the left button at from, moves in steps to to, and releases
    // there unless release is false. Points are client coordinates.
    void Drag(QPoint from, QPoint to, bool release = true);
    void Click(QPoint at);
    void SelectTool(int tool);
    // Pastes count pictures of noise, each over the whole picture and each
    // other than the last: steps that compress to nothing. The picture's
    // hash before the first and after each.
    std::vector<std::uint64_t> PasteNoise(int count);
    // The hash of the picture the design's steps give on a new picture.
    std::uint64_t ReplayedHash() const;

    CScriptedAnswerer m_answerer;
    std::unique_ptr<CVastariaApp> m_pApp;

private:
    QTemporaryDir m_dir;
};
