#pragma once
// A smooth shrink of a grey picture: every pixel of the result is the
// average of the source pixels under it, each weighted by how much of it the
// result pixel covers. That is what Qt's smooth scaling (and the half-tone
// stretch of the old drawing code) does when it shrinks. The whole view's
// picture of a full chart is some 1900 x 2700 pixels of black and grey on
// white; averaging one channel of it in two passes that the compiler turns
// into vector code takes a fraction of the time of scaling all four.

#include <QImage>
#include <QSize>
#include <functional>

namespace vok::render {

// Shrinks `source` into all of `target`, both Format_RGB32, the target no
// larger than the source in either direction. Every pixel of the source
// must be grey (red, green and blue alike); the result is. Anything else is
// left to Qt's smooth scaling. The target keeps its size and format.
void ShrinkGreyByAreaAverage(const QImage& source, QImage& target);

// Paints the rows of a picture from `top` on into all of `band`
// (Format_RGB32, as wide as the picture, white or not: every pixel must be
// painted).
using BandPainter = std::function<void(QImage& band, int top)>;

// The same shrink of a grey picture of sourceSize that is never made whole:
// `paint` makes it a band of rows at a time, each small enough to stay in
// the processor's cache while it is painted and averaged, and the result
// rows a band completes are written. Bands overlap by the rows two result
// rows share. The result is the one ShrinkGreyByAreaAverage gives for the
// whole picture. False, and nothing painted, when the target is not
// Format_RGB32 or larger than the picture in either direction.
bool ShrinkGreyInBands(QSize sourceSize, QImage& target, const BandPainter& paint);

// Source columns from left up to, not including, right; none when right <=
// left.
struct ColumnSpan {
    int left = 0;
    int right = 0;
};
// The columns of the band of source rows from `top`, `rows` of them, that
// may have changed.
using BandChanged = std::function<ColumnSpan(int top, int rows)>;
// Paints the picture's pixels from topLeft on into all of `part`
// (Format_RGB32, white or not: every pixel must be painted).
using PartPainter = std::function<void(QImage& part, QPoint topLeft)>;

// Target holds the shrink of a picture of sourceSize, as ShrinkGreyInBands
// made it; the picture has since changed in some places. Goes through the
// same bands, asks `changed` where each may differ, and has `paint` make
// only the part of the band that the result pixels over those columns
// need, then writes those result pixels: target becomes the shrink of the
// picture as it is now. False, and nothing painted, as for
// ShrinkGreyInBands.
bool ReshrinkGreyInBands(QSize sourceSize, QImage& target, const BandChanged& changed,
                         const PartPainter& paint);

} // namespace vok::render
