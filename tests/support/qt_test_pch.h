#pragma once
// The Qt test executables' framework headers, compiled once for each of them.
#include "tests/support/test_pch.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
