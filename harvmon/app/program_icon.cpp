/*
 * Draws the program icon in code, every coordinate being a multiple of the unit the drawing
 * callback receives, so the proportions hold at any size.
 */
#include "harvmon/app/program_icon.h"

#include <QPainter>
#include <QPolygonF>

#include <utility>

#include "ui/drawn_icon.h"

QIcon GleanorProgramIcon()
{
    return DrawnIcon([](QPainter& painter, qreal unit) {
        // The chart's card.
        painter.setPen(QPen(QColor(90, 100, 110), unit));
        painter.setBrush(QColor(245, 248, 250));
        painter.drawRoundedRect(QRectF(1.5 * unit, 1.5 * unit, 29 * unit, 29 * unit), 3 * unit, 3 * unit);
        // The histogram's bars on their base line.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 110, 200));
        // Heights in units above the base line at y 27; y grows downward, so the third bar (21)
        // spans y 6 to 27 and x 17 to 22.
        constexpr double kHeights[] = {7, 15, 21, 12};
        for (int i = 0; i < 4; ++i)
            painter.drawRect(QRectF((5 + 6 * i) * unit, (27 - kHeights[i]) * unit, 5 * unit, kHeights[i] * unit));
        // Drawn after the bars to lie over their lower edges; the pen was off for them.
        painter.setPen(QPen(QColor(60, 60, 60), unit));
        painter.drawLine(QPointF(4 * unit, 27 * unit), QPointF(28 * unit, 27 * unit));
        // The trend.
        QPolygonF trend;
        // The first element's explicit pair type lets the bare braces after it deduce.
        for (const auto& [x, y] : {std::pair{4.0, 17.0}, {10.0, 12.0}, {16.0, 14.0}, {22.0, 6.0}, {28.0, 9.0}})
            trend << QPointF(x * unit, y * unit);
        painter.setPen(QPen(QColor(220, 50, 40), 2 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(trend);
    });
}
