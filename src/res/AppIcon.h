#pragma once

#include <QIcon>
#include <QString>

// The application's icon, a star in a nebula that vastaria-icon draws at
// build time in several sizes. The files are found as the build leaves them
// (<program>/icons/hicolor/NxN/apps/vastaria.png) or as installed
// (<program>/../share/icons/hicolor/...), else in the desktop's icon theme.
class CAppIcon {
public:
    static constexpr const char* kName = "vastaria";

    // The icon with every size found; a null icon when there is none.
    static QIcon Load(const QString& programFolder);
};
