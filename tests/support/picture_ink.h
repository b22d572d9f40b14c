#pragma once
// How much of a screenshot is not its background, for the tests that check a picture is not
// blank: the share of pixels that differ from the most common colour, and the number of
// colours.
#include <algorithm>

#include <QHash>
#include <QImage>

struct Ink {
    double share = 0;
    int colours = 0;
};

inline Ink InkOf(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    int background = 0;
    for (const int n : counts)
        background = std::max(background, n);
    const double pixels = static_cast<double>(image.width()) * image.height();
    return {pixels > 0 ? (pixels - background) / pixels : 0, static_cast<int>(counts.size())};
}
