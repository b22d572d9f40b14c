/*
 * Runs one drawing callback at three pixel sizes and collects the results in a single icon.
 */
#include "ui/drawn_icon.h"

#include <QPainter>
#include <QPixmap>

QIcon DrawnIcon(const std::function<void(QPainter& painter, qreal unit)>& draw)
{
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The unit is 0.5, 1 or 1.5 pixels.
        draw(painter, size / 32.0);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
