#pragma once
// The palette's items: the fourteen symbol kinds with their pictures stacked
// in one column, the palette's scroll position and the image it paints
// into. Which item is being dragged is the window's (ViewState), shared with
// the work area.

#include <QImage>
#include <QRect>
#include <memory>
#include <vector>

#include "widgets/GUIImage.h"

class QPainter;

namespace vok {

class IPrompts;

class CFlowIconManager {
public:
    // The pictures of the palette's items, top to bottom; each item places
    // the kind PaletteItemKind gives its position.
    static const std::vector<int>& DefaultPictures();

    static constexpr int MEMORY_WIDTH = 82;
    static constexpr int MEMORY_HEIGHT = 576; // room for 16 items

    explicit CFlowIconManager(std::vector<int> pictures = DefaultPictures());
    virtual ~CFlowIconManager();
    CFlowIconManager(const CFlowIconManager&) = delete;
    CFlowIconManager& operator=(const CFlowIconManager&) = delete;

    // Builds the items and loads their pictures. A picture that does not
    // load shows "フローアイコン画像の読み込み失敗" and leaves the palette
    // empty.
    bool Load(IPrompts& prompts);
    void Release();

    // Paints the visible part (from the scroll position on) into target at
    // its origin, the current item outlined in red.
    void Paint(QPainter& target, const QRect& clientRect, int currentItem);
    // The item under the client point (scrolled), -1 for none.
    int HitTest(int x, int y) const;

    int ItemCount() const { return static_cast<int>(items_.size()); }
    int TableSize() const { return static_cast<int>(pictures_.size()); }
    int ItemKind(int index) const;
    QRect ItemRect(int index) const;
    // Height of one item (36), or of the table's first picture before loading.
    int ItemHeight() const { return itemHeight_; }

    int ScrollPosition() const { return scrollPosition_; }
    void SetScrollPosition(int position) { scrollPosition_ = position; }

private:
    struct Item {
        std::unique_ptr<GUIImage> picture;
        QRect rect;
    };

    std::vector<int> pictures_;
    std::vector<Item> items_;
    int scrollPosition_ = 0;
    int itemHeight_ = 36;
    QImage memory_;
};

} // namespace vok
