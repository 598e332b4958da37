/*
 * Loads one picture per tab and lays the tabs side by side from x 0, each as wide as its picture.
 * Each Draw repaints a fixed-size offscreen strip and copies only the used part to the painter.
 * HitTest checks the rectangles that Load computed. A failed Load leaves no tabs and a null strip.
 */
#include "editor/TopTabManager.h"

#include <QPainter>

#include "editor/EditorTexts.h"
#include "model/Prompts.h"

namespace vok {

namespace {
const QColor kBackground(222, 231, 231);
}

CTopTabManager::CTopTabManager(std::array<int, TAB_COUNT> pictures) : pictureIds_(pictures) {}

CTopTabManager::~CTopTabManager() {
    Release();
}

void CTopTabManager::Release() {
    tabs_.clear();
    strip_ = QImage();
    stripWidth_ = 0;
    stripHeight_ = 0;
}

bool CTopTabManager::Load(IPrompts& prompts) {
    // Releasing first means that a repeated Load starts from no tabs and a fresh strip.
    Release();
    strip_ = QImage(STRIP_WIDTH, STRIP_HEIGHT, QImage::Format_RGB32);
    strip_.fill(Qt::white);
    for (int i = 0; i < TAB_COUNT; ++i) {
        Tab tab;
        tab.number = i;
        tab.picture = std::make_unique<GUIImageEx>();
        const bool loaded = tab.picture->Load(pictureIds_[static_cast<std::size_t>(i)]);
        // The tab is pushed before the check so that Release frees its picture along with the
        // others. A failure then leaves Loaded() false.
        tabs_.push_back(std::move(tab));
        if (!loaded) {
            Release();
            prompts.MessageBox(texts::kTabLoadFailed, MessageIcon::None);
            return false;
        }
    }
    int x = 0;
    for (Tab& tab : tabs_) {
        tab.left = x;
        tab.top = 0;
        tab.right = x + tab.picture->Width();
        tab.bottom = tab.picture->Height();
        x = tab.right;
    }
    stripWidth_ = x;
    stripHeight_ = STRIP_HEIGHT;
    return true;
}

void CTopTabManager::Draw(QPainter& painter, int selectedPage) const {
    if (strip_.isNull())
        return;
    // Draw is const but the strip is mutable, so it is cleared and redrawn on each call. Only
    // stripWidth_ by stripHeight_ is copied out.
    strip_.fill(kBackground);
    {
        QPainter stripPainter(&strip_);
        // The tab whose number equals selectedPage draws with picture index 0, and every other tab
        // draws with index 1.
        for (const Tab& tab : tabs_)
            tab.picture->Draw(stripPainter, tab.left, tab.top, tab.number == selectedPage ? 0 : 1);
    }
    painter.drawImage(QPoint(0, 0), strip_, QRect(0, 0, stripWidth_, stripHeight_));
}

int CTopTabManager::HitTest(int x, int y) const {
    for (const Tab& tab : tabs_)
        if (x >= tab.left && x < tab.right && y >= tab.top && y < tab.bottom)
            return tab.number;
    return -1;
}

} // namespace vok
