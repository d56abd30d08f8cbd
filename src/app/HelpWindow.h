#pragma once

#include <QTextBrowser>

// The help page in the editor's own window, for a desktop where no browser
// opens it. Links within the page and to pages beside it are followed here.
class CHelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    // A window of its own that stays with parent and goes with it.
    explicit CHelpWindow(QWidget* parent);

    // Shows the page (a local HTML file) and brings the window to the front.
    void ShowPage(const QString& path);
};
