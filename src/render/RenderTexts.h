#pragma once
// The texts that render's pictures and printouts of a field show.

namespace vok::render::texts {

// Names written on the printed field, at each thing's place.
inline constexpr const char* kFieldStart = "スタート";
inline constexpr const char* kFieldWall = "かべ";
inline constexpr const char* kFieldObstacle = "障害物";
inline constexpr const char* kFieldBeacon = "ビーコン";
inline constexpr const char* kFieldLight = "ライト";
inline constexpr const char* kFieldGoal = "ゴール";

// The footer of a printed page: the field's name, the page, its place
// among the pages.
inline constexpr const char* kTilePage = "フィールド %1  %2 / %3 ページ（上から %4 段目、左から %5 列目）";
inline constexpr const char* kTileHowToJoin = "左と上のわくで切って、となりのページの点線に合わせてはります。";
inline constexpr const char* kTileScale = "この線が 10 cm になるように、拡大や縮小をしないで印刷します。";
// In the overlap strip, at the dashed line: where that page's edge goes.
inline constexpr const char* kTileEdgeOf = "%1 ページのはし";
inline constexpr const char* kTileDocument = "フィールド";

} // namespace vok::render::texts
