#include "render/AreaShrink.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

// One source row, weighted, onto the column sums. A plain loop over arrays
// that do not overlap, which the compiler turns into vector code: it runs
// for every pixel of the source, so where the processor has wider vectors
// than the build assumes, a second copy uses them.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__)
__attribute__((target_clones("avx2", "default")))
#endif
void AddRow(const QRgb* __restrict row, std::size_t n, float weight, float* __restrict sums) {
    for (std::size_t x = 0; x < n; ++x)
        sums[x] += Grey(row[x]) * weight;
}

int Level(float value) {
    const int v = static_cast<int>(value + 0.5f);
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// One result row from the column sums under it. Width is the axis's width;
// as a constant the inner loop unrolls.
template <int Width>
void ShrinkRow(const Axis& across, int width, const float* sums, QRgb* out, int m) {
    const int count = Width > 0 ? Width : width;
    const float* w = across.weight.data();
    for (int i = 0; i < m; ++i, w += count) {
        const float* s = sums + across.first[static_cast<std::size_t>(i)];
        float value = 0;
        for (int k = 0; k < count; ++k)
            value += s[k] * w[k];
        const int level = Level(value);
        out[i] = qRgb(level, level, level);
    }
}

} // namespace

void ShrinkGreyByAreaAverage(const QImage& source, QImage& target) {
    if (source.isNull() || target.isNull())
        return;
    const int n = source.width();
    const int m = target.width();
    if (source.format() != QImage::Format_RGB32 || target.format() != QImage::Format_RGB32 ||
        m > n || target.height() > source.height()) {
        QPainter painter(&target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), source.scaled(target.size(), Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation));
        return;
    }

    const Axis across(n, m);
    const Axis down(source.height(), target.height());
    // The weighted sums of the source rows under one result row, per column;
    // the weights of a result pixel may reach past the last column.
    std::vector<float> sums(static_cast<std::size_t>(n) + static_cast<std::size_t>(across.width));
    auto shrinkRow = ShrinkRow<0>;
    switch (across.width) {
    case 2:
        shrinkRow = ShrinkRow<2>;
        break;
    case 3:
        shrinkRow = ShrinkRow<3>;
        break;
    case 4:
        shrinkRow = ShrinkRow<4>;
        break;
    case 5:
        shrinkRow = ShrinkRow<5>;
        break;
    case 6:
        shrinkRow = ShrinkRow<6>;
        break;
    default:
        break;
    }
    for (int j = 0; j < target.height(); ++j) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        const int first = down.first[static_cast<std::size_t>(j)];
        const float* w =
            down.weight.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(down.width);
        for (int k = 0; k < down.width && first + k < source.height(); ++k)
            if (w[k] != 0.0f)
                AddRow(reinterpret_cast<const QRgb*>(source.constScanLine(first + k)),
                       static_cast<std::size_t>(n), w[k], sums.data());
        shrinkRow(across, across.width, sums.data(), reinterpret_cast<QRgb*>(target.scanLine(j)),
                  m);
    }
}

} // namespace vok::render
