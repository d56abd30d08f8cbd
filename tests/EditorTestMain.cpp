// The editor's widget tests run on Qt's offscreen platform, so that they need
// no display.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "host/PortableMath.h"

int main(int argc, char** argv)
{
    UsePortableMath(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The editors' autosave sessions go here, not into the user's own.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
