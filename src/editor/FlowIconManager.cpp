/*
 * Holds the palette's pictures and paints them through an off-screen image. Load stacks the
 * pictures top to bottom, keeps each item's rectangle in column coordinates and uses the first
 * picture's height as the scroll unit. Paint redraws the whole column into the image, outlines the
 * current item and copies the window at the scroll offset. HitTest adds the same offset back to a
 * client point, so both must use the same itemHeight_ and scrollPosition_.
 */
#include "editor/FlowIconManager.h"

#include <QPainter>
#include <QPen>

#include "editor/EditorTexts.h"
#include "document/PaletteItems.h"
#include "model/Prompts.h"

namespace vok {

namespace {
const QColor kBackground(222, 231, 231);
const QColor kCurrentOutline(255, 0, 0);
} // namespace

// A function-local static, built on first use.
const std::vector<int>& CFlowIconManager::DefaultPictures() {
    // Start, end, forward, back, right turn, left turn, back right turn,
    // back left turn, right twist, left twist, stop, sensor, loop begin,
    // loop end.
    static const std::vector<int> pictures = {145, 238, 255, 256, 263, 262, 261,
                                              260, 265, 264, 257, 254, 157, 158};
    return pictures;
}

CFlowIconManager::CFlowIconManager(std::vector<int> pictures) : pictures_(std::move(pictures)) {}

CFlowIconManager::~CFlowIconManager() {
    Release();
}

void CFlowIconManager::Release() {
    items_.clear();
    memory_ = QImage();
}

bool CFlowIconManager::Load(IPrompts& prompts) {
    // Cleared first so that a second Load does not append a second column.
    items_.clear();
    int y = 0;
    for (const int picture : pictures_) {
        Item item;
        item.picture = std::make_unique<GUIImage>();
        if (!item.picture->Load(picture)) {
            // A picture that fails drops every item and the memory image, so Paint then draws
            // nothing and HitTest finds nothing.
            Release();
            prompts.MessageBox(texts::kPaletteLoadFailed, MessageIcon::None);
            return false;
        }
        item.rect = QRect(0, y, item.picture->Width(), item.picture->Height());
        // With 36-pixel pictures, item 0 starts at y 0, item 1 at 36 and item 13 at 468.
        y += item.picture->Height();
        if (items_.empty())
            itemHeight_ = item.picture->Height();
        items_.push_back(std::move(item));
    }
    // The memory image is made once and kept across later loads.
    if (memory_.isNull()) {
        memory_ = QImage(MEMORY_WIDTH, MEMORY_HEIGHT, QImage::Format_RGB32);
        memory_.fill(Qt::white);
    }
    return true;
}

int CFlowIconManager::ItemKind(int index) const {
    // Out-of-range indexes, -1 included, give -1.
    return index >= 0 && index < ItemCount() ? PaletteItemKind(index) : -1;
}

QRect CFlowIconManager::ItemRect(int index) const {
    return index >= 0 && index < ItemCount() ? items_[static_cast<std::size_t>(index)].rect
                                             : QRect();
}

void CFlowIconManager::Paint(QPainter& target, const QRect& clientRect, int currentItem) {
    if (memory_.isNull())
        return;
    // The whole image is refilled each time, so the old outline never remains.
    memory_.fill(kBackground);
    {
        QPainter painter(&memory_);
        for (const Item& item : items_)
            item.picture->Draw(painter, item.rect.left(), item.rect.top());
        if (currentItem >= 0 && currentItem < ItemCount()) {
            // A two-pixel outline on the item's rectangle, hollow inside.
            const QRect r = items_[static_cast<std::size_t>(currentItem)].rect;
            QPen pen(kCurrentOutline);
            pen.setWidth(2);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(r).adjusted(0, 0, -1, -1));
        }
    }
    // Only what the memory image holds is copied; beyond it the window's
    // background stays.
    const QRect source = QRect(QPoint(0, scrollPosition_ * itemHeight_), clientRect.size())
                             .intersected(memory_.rect());
    if (!source.isEmpty())
        target.drawImage(QPoint(0, source.top() - scrollPosition_ * itemHeight_), memory_, source);
}

int CFlowIconManager::HitTest(int x, int y) const {
    // For example, y 10 at scroll position 2 becomes 82, which is inside item 2 (72 to 107).
    const int sheetY = y + scrollPosition_ * itemHeight_;
    for (int i = 0; i < ItemCount(); ++i)
        if (items_[static_cast<std::size_t>(i)].rect.contains(x, sheetY))
            return i;
    return -1;
}

} // namespace vok
