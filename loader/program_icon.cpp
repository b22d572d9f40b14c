/*
 * Builds the icon from shapes painted back to front, each measured in multiples of unit so that
 * the proportions hold whatever unit DrawnIcon passes in.
 */
#include "loader/program_icon.h"

#include <QPainter>

#include "ui/drawn_icon.h"

QIcon LoaderProgramIcon()
{
    return DrawnIcon([](QPainter& painter, qreal unit) {
        // The housing.
        painter.setPen(QPen(QColor(20, 40, 90), unit));
        painter.setBrush(QColor(40, 80, 160));
        painter.drawRoundedRect(QRectF(2 * unit, 4 * unit, 28 * unit, 24 * unit), 4 * unit, 4 * unit);
        // The lens: a grey ring, the dark glass, a glint.
        const QPointF centre(16 * unit, 16 * unit);
        // Stays in force for the shapes below, which are filled without an outline.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 205, 215));
        painter.drawEllipse(centre, 9 * unit, 9 * unit);
        painter.setBrush(QColor(15, 15, 25));
        // Painted over the disc of radius 9, this leaves a ring 2.5 units wide.
        painter.drawEllipse(centre, 6.5 * unit, 6.5 * unit);
        painter.setBrush(QColor(255, 255, 255, 220));
        painter.drawEllipse(QPointF(13.5 * unit, 13.5 * unit), 1.8 * unit, 1.8 * unit);
        // The indicator lamp.
        painter.setBrush(QColor(80, 220, 90));
        painter.drawEllipse(QPointF(26 * unit, 8 * unit), 1.6 * unit, 1.6 * unit);
    });
}
