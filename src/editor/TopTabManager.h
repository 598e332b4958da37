#pragma once
// The tab strip at the top of the work area: one picture per page, the
// selected page's tab drawn with its upper picture and the others with their
// lower one, and which tab a click hit.

#include <QImage>
#include <array>
#include <memory>
#include <vector>

#include "widgets/GUIImageEx.h"

class QPainter;

namespace vok {

class IPrompts;

class CTopTabManager {
public:
    static constexpr int TAB_COUNT = 3;
    static constexpr int STRIP_WIDTH = 384;
    static constexpr int STRIP_HEIGHT = 24;
    // Pictures of the flowchart, robot settings and report tabs.
    static constexpr std::array<int, TAB_COUNT> kTabPictures = {163, 164, 165};

    explicit CTopTabManager(std::array<int, TAB_COUNT> pictures = kTabPictures);
    virtual ~CTopTabManager();
    CTopTabManager(const CTopTabManager&) = delete;
    CTopTabManager& operator=(const CTopTabManager&) = delete;

    // Loads the three pictures and places the tabs from left to right. A
    // picture that does not load shows "トップタブ画像の読み込み失敗" and
    // leaves the strip empty: it then draws nothing and no tab can be hit.
    bool Load(IPrompts& prompts);
    // Draws the strip at the painter's origin.
    void Draw(QPainter& painter, int selectedPage) const;
    // The tab whose rectangle holds the client point, -1 for none.
    int HitTest(int x, int y) const;
    void Release();

    bool Loaded() const { return !strip_.isNull(); }
    int StripWidth() const { return stripWidth_; }
    int StripHeight() const { return stripHeight_; }

private:
    struct Tab {
        int number = 0;
        std::unique_ptr<GUIImageEx> picture;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    std::array<int, TAB_COUNT> pictureIds_;
    std::vector<Tab> tabs_;
    mutable QImage strip_;
    int stripWidth_ = 0;
    int stripHeight_ = 0;
};

} // namespace vok
