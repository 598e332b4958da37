/*
 * Keeps laid-out label texts in two maps, one per font group, keyed by the UTF-8 text, and keeps
 * one picture per colour asked for with each text. CachedLabelText finds or builds a LabelText,
 * and Picture then paints and keeps the coloured image.
 */
#include "render/LabelTexts.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QThread>
#include <unordered_map>

#include "render/CanvasFonts.h"

namespace vok::render {

namespace {

// Times, counts and sensors give a few hundred texts at most in practice; a
// chart that somehow shows more just starts the cache afresh.
constexpr std::size_t kMaxTexts = 4096;

using TextMap = std::unordered_map<std::string, LabelText>;

// Index 1 holds the Small font's texts and index 0 every other kind's; DropCaches frees them when
// the application ends.
TextMap* caches = nullptr; // [label, small], created on first use

void DropCaches() {
    delete[] caches;
    caches = nullptr;
}

} // namespace

LabelText::LabelText(FontKind font, const QString& text) : font_(font) {
    const QFont& qfont = CanvasFont(font);
    text_.setTextFormat(Qt::PlainText);
    text_.setText(text);
    text_.prepare(QTransform(), qfont);
    width_ = QFontMetrics(qfont).horizontalAdvance(text);
}

// A linear search, since a text is drawn in few colours; its pictures are kept for as long as the
// text is.
const QImage& LabelText::Picture(QRgb colour) {
    for (const auto& [c, picture] : pictures_)
        if (c == colour)
            return picture;
    QImage picture(width_ + 2 * kMargin, CanvasFontHeight(font_) + 2 * kMargin,
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(CanvasFont(font_));
        painter.setPen(QColor(colour));
        painter.drawStaticText(QPoint(kMargin, kMargin), text_);
    }
    pictures_.emplace_back(colour, std::move(picture));
    return pictures_.back().second;
}

LabelText* CachedLabelText(FontKind font, const std::string& text) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    if (!caches) {
        caches = new TextMap[2];
        qAddPostRoutine(DropCaches);
    }
    TextMap& cache = caches[font == FontKind::Small ? 1 : 0];
    if (const auto it = cache.find(text); it != cache.end())
        return &it->second;
    // The maps keep their entries in nodes, so returned pointers outlive rehashing, but this clear
    // ends all of them for that font.
    if (cache.size() >= kMaxTexts)
        cache.clear();
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return &cache.try_emplace(text, font, string).first->second;
}

} // namespace vok::render
