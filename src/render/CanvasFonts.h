#pragma once
// The two fonts of the chart. The program's faces are a fixed-pitch gothic
// for labels and a proportional one for the small texts; Noto Sans CJK JP
// stands in for both, with a fallback list for machines without it. Sizes are
// cell heights (ascent plus descent) in sheet pixels, as the old drawing code
// gave them.

#include <QFont>

#include "model/Canvas.h"

namespace vok::render {

constexpr int kLabelCellHeight = 14;
constexpr int kSmallCellHeight = 11;

// Created once; needs a Qt GUI application.
const QFont& CanvasFont(FontKind kind);

// The font's cell height in pixels (ascent plus descent) at its size.
int CanvasFontHeight(FontKind kind);

// The pixel size at which the font's cell height is closest to cellHeight.
int PixelSizeForCellHeight(const QFont& font, int cellHeight);

} // namespace vok::render
