#include "scribent/program_icon.h"

#include <QPainter>
#include <QPolygonF>

#include "ui/drawn_icon.h"

QIcon ScribentProgramIcon()
{
    return DrawnIcon([](QPainter& painter, qreal unit) {
        const auto at = [unit](double x, double y) { return QPointF(x * unit, y * unit); };
        // The sheet with its folded corner.
        painter.setPen(QPen(QColor(80, 80, 90), unit));
        painter.setBrush(QColor(252, 252, 248));
        painter.drawPolygon(QPolygonF{at(5, 1.5), at(21, 1.5), at(27, 7.5), at(27, 30.5), at(5, 30.5)});
        painter.setBrush(QColor(210, 210, 205));
        painter.drawPolygon(QPolygonF{at(21, 1.5), at(21, 7.5), at(27, 7.5)});
        // The document's table: a header row, then rows split into a caption and a value.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(30, 130, 80));
        painter.drawRect(QRectF(at(8, 10), at(24, 13.5)));
        painter.setPen(QPen(QColor(120, 120, 130), 0.9 * unit));
        for (const double y : {17.0, 21.0, 25.0})
            painter.drawLine(at(8, y), at(24, y));
        painter.drawLine(at(14, 13.5), at(14, 27));
        painter.drawRect(QRectF(at(8, 10), at(24, 27)));
    });
}
