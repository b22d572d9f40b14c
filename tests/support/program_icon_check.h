#pragma once
// What a program's window icon must be: there, at the sizes a title bar, a task list and an
// about box ask for, and a picture at each rather than an empty square.
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include "tests/support/picture_ink.h"

inline void ExpectProgramIcon(const QIcon& icon)
{
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 48}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const Ink ink = InkOf(icon.pixmap(size, size).toImage());
        EXPECT_GT(ink.share, 0.3) << size;
        EXPECT_GE(ink.colours, 3) << size;
    }
}
