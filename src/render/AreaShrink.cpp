#include "render/AreaShrink.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vok::render {

namespace {

// Along one direction: the source pixels under each result pixel and how
// much of each. Result pixel j of m covers source pixels
// [j * n / m, (j + 1) * n / m): the first and the last of them in part, every
// one between wholly. Weights are shares of the result pixel, so that those
// under it add up to 1. Every result pixel gets the same number of weights,
// `width`, zero beyond its last source pixel: the loops over them then run
// the same way for every pixel.
struct Axis {
    std::vector<int> first;    // per result pixel, the first source pixel under it
    std::vector<float> weight; // per result pixel, `width` weights from its first on
    int width = 1;

    Axis(int n, int m) : first(static_cast<std::size_t>(m)) {
        const double share = static_cast<double>(m) / n;
        for (int j = 0; j < m; ++j) {
            const double from = static_cast<double>(j) * n / m;
            const double to = static_cast<double>(j + 1) * n / m;
            const int last = std::min(n - 1, static_cast<int>(std::ceil(to)) - 1);
            first[static_cast<std::size_t>(j)] = static_cast<int>(from);
            width = std::max(width, last - static_cast<int>(from) + 1);
        }
        weight.assign(static_cast<std::size_t>(m) * static_cast<std::size_t>(width), 0.0f);
        for (int j = 0; j < m; ++j) {
            const double from = static_cast<double>(j) * n / m;
            const double to = static_cast<double>(j + 1) * n / m;
            const int start = first[static_cast<std::size_t>(j)];
            const int last = std::min(n - 1, static_cast<int>(std::ceil(to)) - 1);
            float* w =
                weight.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(width);
            for (int i = start; i <= last; ++i) {
                const double cover = std::min(to, i + 1.0) - std::max(from, static_cast<double>(i));
                w[i - start] = static_cast<float>(cover * share);
            }
        }
    }
};

// The grey level of a pixel: its green byte (all three are alike).
float Grey(QRgb pixel) {
    return static_cast<float>(static_cast<int>((pixel >> 8) & 0xFFu));
}

// One source row, weighted, onto the column sums. It runs for every pixel
// of the source, so it is written for vector code: blocks of a fixed 16
// columns, which the compiler vectorizes at every optimization level (a loop
// of unknown length it leaves plain below -O3), then the rest one by one.
// Where the processor has wider vectors than the build assumes, a second
// copy uses them. Every column gets the same multiply and add either way.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__)
__attribute__((target_clones("avx2", "default")))
#endif
void AddRow(const QRgb* __restrict row, std::size_t n, float weight, float* __restrict sums) {
    constexpr std::size_t kBlock = 16;
    std::size_t x = 0;
    for (; x + kBlock <= n; x += kBlock)
        for (std::size_t k = 0; k < kBlock; ++k)
            sums[x + k] += Grey(row[x + k]) * weight;
    for (; x < n; ++x)
        sums[x] += Grey(row[x]) * weight;
}

int Level(float value) {
    const int v = static_cast<int>(value + 0.5f);
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// Result pixels from `from` up to `to` of one row, from the column sums
// under them. Width is the axis's width; as a constant the inner loop
// unrolls.
template <int Width>
void ShrinkRow(const Axis& across, int width, const float* sums, QRgb* out, int from, int to) {
    const int count = Width > 0 ? Width : width;
    const float* w = across.weight.data() + static_cast<std::size_t>(from) * count;
    for (int i = from; i < to; ++i, w += count) {
        const float* s = sums + across.first[static_cast<std::size_t>(i)];
        float value = 0;
        for (int k = 0; k < count; ++k)
            value += s[k] * w[k];
        const int level = Level(value);
        out[i] = qRgb(level, level, level);
    }
}

using RowShrink = void (*)(const Axis&, int, const float*, QRgb*, int, int);

RowShrink RowShrinkFor(int width) {
    switch (width) {
    case 2:
        return ShrinkRow<2>;
    case 3:
        return ShrinkRow<3>;
    case 4:
        return ShrinkRow<4>;
    case 5:
        return ShrinkRow<5>;
    case 6:
        return ShrinkRow<6>;
    default:
        return ShrinkRow<0>;
    }
}

// The shrink of a picture of n x rows into m x targetRows, one result row
// at a time from whichever source rows it is given.
class GreyShrink {
public:
    GreyShrink(int n, int rows, int m, int targetRows)
        : n_(n), rows_(rows), across_(n, m), down_(rows, targetRows),
          // The weights of a result pixel may reach past the last column.
          sums_(static_cast<std::size_t>(n) + static_cast<std::size_t>(across_.width)),
          shrinkRow_(RowShrinkFor(across_.width)) {}

    // The first and the last source row under result row j.
    int FirstRow(int j) const { return down_.first[static_cast<std::size_t>(j)]; }
    int LastRow(int j) const { return std::min(rows_ - 1, FirstRow(j) + down_.width - 1); }

    int ResultColumns() const { return static_cast<int>(across_.first.size()); }

    // The result columns over source columns from left up to right: from
    // the first to the one before the second.
    std::pair<int, int> ColumnsOver(int left, int right) const {
        const auto& first = across_.first;
        const int width = across_.width;
        const auto from = std::partition_point(first.begin(), first.end(),
                                               [&](int f) { return f + width <= left; });
        const auto to =
            std::partition_point(first.begin(), first.end(), [&](int f) { return f < right; });
        return {static_cast<int>(from - first.begin()), static_cast<int>(to - first.begin())};
    }
    // The source columns under result columns from c0 up to c1 (c0 < c1):
    // from the first up to the second.
    int SourceLeft(int c0) const { return across_.first[static_cast<std::size_t>(c0)]; }
    int SourceRight(int c1) const {
        return std::min(n_, across_.first[static_cast<std::size_t>(c1 - 1)] + across_.width);
    }

    // Result pixels c0 up to c1 (c0 < c1) of row j into out, which holds
    // the whole row; rowAt(y) gives source row y from column SourceLeft(c0)
    // on, for y from FirstRow(j) to LastRow(j).
    template <typename RowAt> void Row(int j, RowAt rowAt, QRgb* out, int c0, int c1) {
        const int left = SourceLeft(c0);
        const int right = SourceRight(c1);
        // The weights of a result pixel may reach past the last column.
        std::fill(sums_.begin() + left,
                  sums_.begin() + across_.first[static_cast<std::size_t>(c1 - 1)] + across_.width,
                  0.0f);
        const int first = FirstRow(j);
        const float* w = down_.weight.data() +
                         static_cast<std::size_t>(j) * static_cast<std::size_t>(down_.width);
        for (int k = 0; k < down_.width && first + k < rows_; ++k)
            if (w[k] != 0.0f)
                AddRow(rowAt(first + k), static_cast<std::size_t>(right - left), w[k],
                       sums_.data() + left);
        shrinkRow_(across_, across_.width, sums_.data(), out, c0, c1);
    }
    template <typename RowAt> void Row(int j, RowAt rowAt, QRgb* out) {
        Row(j, rowAt, out, 0, ResultColumns());
    }

private:
    int n_;
    int rows_;
    Axis across_;
    Axis down_;
    std::vector<float> sums_;
    RowShrink shrinkRow_;
};

bool CanShrinkGrey(QSize source, const QImage& target) {
    return !source.isEmpty() && !target.isNull() && target.format() == QImage::Format_RGB32 &&
           target.width() <= source.width() && target.height() <= source.height();
}

// A band as large as this stays in the processor's own cache while it is
// painted and averaged.
constexpr qsizetype kBandBytes = 1024 * 1024;

// The band's pixels, kept between shrinks: a fresh buffer for every paint
// costs the system new pages each time.
QImage BandImage(int width, int rows) {
    thread_local std::vector<QRgb> store;
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
    if (store.size() < needed)
        store.resize(needed);
    return QImage(reinterpret_cast<uchar*>(store.data()), width, rows,
                  static_cast<qsizetype>(width) * 4, QImage::Format_RGB32);
}

} // namespace

void ShrinkGreyByAreaAverage(const QImage& source, QImage& target) {
    if (source.isNull() || target.isNull())
        return;
    if (source.format() != QImage::Format_RGB32 || !CanShrinkGrey(source.size(), target)) {
        QPainter painter(&target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), source.scaled(target.size(), Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation));
        return;
    }
    GreyShrink shrink(source.width(), source.height(), target.width(), target.height());
    const auto rowAt = [&source](int y) {
        return reinterpret_cast<const QRgb*>(source.constScanLine(y));
    };
    for (int j = 0; j < target.height(); ++j)
        shrink.Row(j, rowAt, reinterpret_cast<QRgb*>(target.scanLine(j)));
}

namespace {

// The bands ShrinkGreyInBands goes through: for each, the first result row
// it completes, the one after its last, and its source rows.
template <typename Visit>
void ForEachBand(const GreyShrink& shrink, int width, int resultRows, Visit visit) {
    const int bandRows = static_cast<int>(std::max<qsizetype>(1, kBandBytes / (4 * width)));
    for (int j = 0; j < resultRows;) {
        // As many result rows as the band holds the source rows of; at
        // least one, however tall.
        const int top = shrink.FirstRow(j);
        int next = j + 1;
        while (next < resultRows && shrink.LastRow(next) - top < bandRows)
            ++next;
        const int rows = shrink.LastRow(next - 1) - top + 1;
        visit(j, next, top, rows);
        j = next;
    }
}

} // namespace

bool ShrinkGreyInBands(QSize sourceSize, QImage& target, const BandPainter& paint) {
    if (!CanShrinkGrey(sourceSize, target))
        return false;
    const int n = sourceSize.width();
    GreyShrink shrink(n, sourceSize.height(), target.width(), target.height());
    ForEachBand(shrink, n, target.height(), [&](int from, int to, int top, int rows) {
        QImage band = BandImage(n, rows);
        paint(band, top);
        const auto rowAt = [&band, top](int y) {
            return reinterpret_cast<const QRgb*>(band.constScanLine(y - top));
        };
        for (int j = from; j < to; ++j)
            shrink.Row(j, rowAt, reinterpret_cast<QRgb*>(target.scanLine(j)));
    });
    return true;
}

bool ReshrinkGreyInBands(QSize sourceSize, QImage& target, const BandChanged& changed,
                         const PartPainter& paint) {
    if (!CanShrinkGrey(sourceSize, target))
        return false;
    const int n = sourceSize.width();
    GreyShrink shrink(n, sourceSize.height(), target.width(), target.height());
    ForEachBand(shrink, n, target.height(), [&](int from, int to, int top, int rows) {
        const ColumnSpan span = changed(top, rows);
        const auto [c0, c1] = shrink.ColumnsOver(std::max(0, span.left), std::min(n, span.right));
        if (c0 >= c1)
            return;
        // The part of the band under those result columns.
        const int left = shrink.SourceLeft(c0);
        QImage part = BandImage(shrink.SourceRight(c1) - left, rows);
        paint(part, QPoint(left, top));
        const auto rowAt = [&part, top](int y) {
            return reinterpret_cast<const QRgb*>(part.constScanLine(y - top));
        };
        for (int j = from; j < to; ++j)
            shrink.Row(j, rowAt, reinterpret_cast<QRgb*>(target.scanLine(j)), c0, c1);
    });
    return true;
}

} // namespace vok::render
