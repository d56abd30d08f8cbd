/*
 * Gathers the icon's files from the first of two folder trees that holds any, so sizes of the two
 * are not mixed, and otherwise asks the icon theme.
 */
#include "res/AppIcon.h"

#include <QDir>
#include <QFileInfo>

QIcon CAppIcon::Load(const QString& programFolder)
{
    const QString file = QString("apps/%1.png").arg(kName);
    for (const QString& hicolor : {programFolder + "/icons/hicolor", programFolder + "/../share/icons/hicolor"}) {
        QIcon icon;
        // A folder that does not exist lists nothing, so the search moves on.
        for (const QString& size : QDir(hicolor).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFileInfo(hicolor + '/' + size + '/' + file).isFile())
                icon.addFile(hicolor + '/' + size + '/' + file);
        if (!icon.isNull())
            return icon;
    }
    return QIcon::fromTheme(kName);
}
