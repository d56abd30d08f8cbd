#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "app/QtSettingsStore.h"

TEST(QtSettingsStore, ValuesRoundTripThroughTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vastaria.ini");
    {
        CQtSettingsStore store(path);
        store.WriteProfileString("Lens Flare", "Itensity", "0.750000");
        store.WriteProfileInt("StarField", "Color", 12632256);
        store.WriteProfileString("Star", "Radius", std::string(320, '9') + ".000000");
        ASSERT_TRUE(store.Flush());
    }
    CQtSettingsStore store(path);
    EXPECT_TRUE(store.IsReadable());
    EXPECT_EQ(store.GetProfileString("Lens Flare", "Itensity", ""), "0.750000");
    EXPECT_EQ(store.GetProfileInt("StarField", "Color", 0), 12632256);
    EXPECT_EQ(store.GetProfileString("Star", "Radius", "").size(), 327u);
    EXPECT_EQ(store.GetProfileString("Star", "Missing", "dflt"), "dflt");
    EXPECT_EQ(store.GetProfileInt("Star", "Missing", 7), 7);
}

TEST(QtSettingsStore, HandEditedValuesReadSafely)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("edited.ini");
    std::ofstream(path.toStdString()) << "[Nebula]\nDropoff=0,5\nColor=red\nBig=99999999999\nSpaced= 42 \n";
    CQtSettingsStore store(path);
    EXPECT_EQ(store.GetProfileString("Nebula", "Dropoff", ""), "0,5");  // a list to QSettings
    EXPECT_EQ(store.GetProfileInt("Nebula", "Color", -1), -1);
    EXPECT_EQ(store.GetProfileInt("Nebula", "Big", -1), -1);
    EXPECT_EQ(store.GetProfileInt("Nebula", "Spaced", -1), 42);
}
