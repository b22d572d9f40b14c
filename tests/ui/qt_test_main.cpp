// The main of every Qt test executable: one application object for all tests, on the
// offscreen platform unless the environment names another, so no test needs a screen.
#include <cstdlib>

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
