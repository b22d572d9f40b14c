/*
 * Paints the icon through a callback in which lengths are multiples of `unit`, so one set of
 * coordinates serves whatever size the painter is set up for.
 */
#include "Pulsewick/program_icon.h"

#include <QPainter>
#include <QPolygonF>

#include <utility>

#include "ui/drawn_icon.h"

QIcon PulsewickProgramIcon()
{
    return DrawnIcon([](QPainter& painter, qreal unit) {
        // The screen in its bezel.
        painter.setPen(QPen(QColor(40, 45, 55), unit));
        painter.setBrush(QColor(70, 80, 95));
        painter.drawRoundedRect(QRectF(1.5 * unit, 3.5 * unit, 29 * unit, 25 * unit), 4 * unit, 4 * unit);
        // Without this the bezel's outline pen would also frame the screen.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(12, 48, 36));
        painter.drawRect(QRectF(4 * unit, 6 * unit, 24 * unit, 20 * unit));
        // The pulses.
        QPolygonF pulses;
        // Points that share an x make the upright edges. Since y grows downward, 21 is the low
        // level and 11 the high one: two pulses, from 8 to 14 and from 18 to 24.
        for (const auto& [x, y] : {std::pair{4.5, 21.0}, {8.0, 21.0}, {8.0, 11.0}, {14.0, 11.0}, {14.0, 21.0},
                                   {18.0, 21.0}, {18.0, 11.0}, {24.0, 11.0}, {24.0, 21.0}, {27.5, 21.0}})
            pulses << QPointF(x * unit, y * unit);
        painter.setPen(QPen(QColor(120, 255, 120), 2.2 * unit, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(pulses);
    });
}
