#pragma once
// A smooth shrink of a grey picture: every pixel of the result is the
// average of the source pixels under it, each weighted by how much of it the
// result pixel covers. That is what Qt's smooth scaling (and the half-tone
// stretch of the old drawing code) does when it shrinks. The whole view's
// picture of a full chart is some 1900 x 2700 pixels of black and grey on
// white; averaging one channel of it in two passes that the compiler turns
// into vector code takes a fraction of the time of scaling all four.

#include <QImage>

namespace vok::render {

// Shrinks `source` into all of `target`, both Format_RGB32, the target no
// larger than the source in either direction. Every pixel of the source
// must be grey (red, green and blue alike); the result is. Anything else is
// left to Qt's smooth scaling. The target keeps its size and format.
void ShrinkGreyByAreaAverage(const QImage& source, QImage& target);

} // namespace vok::render
