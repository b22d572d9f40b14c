#pragma once
// A program's icon drawn in code rather than loaded from a file, at the sizes a title bar,
// a task list and an about box ask for. The drawing works on a square of 32 units and is
// given the painter and the size of one unit.
#include <functional>

#include <QIcon>

class QPainter;

QIcon DrawnIcon(const std::function<void(QPainter& painter, qreal unit)>& draw);
