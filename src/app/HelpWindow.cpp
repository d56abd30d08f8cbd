#include "app/HelpWindow.h"

#include <QUrl>

CHelpWindow::CHelpWindow(QWidget* parent) : QTextBrowser(parent)
{
    setWindowFlag(Qt::Window);
    setWindowTitle("Vastaria Help");
    setOpenExternalLinks(true);
    resize(820, 660);  // the widest lines of the page without a horizontal scroll bar
    connect(this, &QTextBrowser::sourceChanged, this, [this] {
        if (!documentTitle().isEmpty())
            setWindowTitle(documentTitle());
    });
}

void CHelpWindow::ShowPage(const QString& path)
{
    setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    activateWindow();
}
