#pragma once
// The texts the chart hands back when it refuses something, exactly as the
// pupil sees them. The caller shows them once it has let go of the chart.

namespace vok::texts {

// Choosing a palette symbol.
inline constexpr const char* kSymbolLimit = "使用可能な図記号は%3d個です";
inline constexpr const char* kStartLimit = "開始は1つのフローチャートに1個です";
inline constexpr const char* kEndLimit = "終了は1つのフローチャートに1個です";
inline constexpr const char* kLoopBeginLimit = "くり返しはフローチャートに%d個以内です";
inline constexpr const char* kLoopEndLimit = "もどるはフローチャートに%d個以内です";

// Drawing a line.
inline constexpr const char* kTooManyBendPoints = "ラインの途中ポイントが最大数を超えました。";

// Pasting, in the order they are checked.
inline constexpr const char* kPasteNothing = "貼り付けるデータがありません";
inline constexpr const char* kPasteSymbolLimit = "貼り付けできません(使用可能な図記号は%3d個です)";
inline constexpr const char* kPasteStartLimit =
    "貼り付けできません(開始は1つのフローチャートに1個です)";
inline constexpr const char* kPasteEndLimit =
    "貼り付けできません(終了は1つのフローチャートに1個です)";
inline constexpr const char* kPasteLoopBeginLimit =
    "貼り付けできません(くり返しはフローチャートに%d個以内です)";
inline constexpr const char* kPasteLoopEndLimit =
    "貼り付けできません(もどるはフローチャートに%d個以内です)";

// A chart whose program would lose symbols is neither compiled nor sent (a
// chart read from a file may hold more than the palette lets a pupil place).
inline constexpr const char* kProgramTooManySymbols =
    "図記号が多すぎて、テヌカのプログラムに入りません。";
inline constexpr const char* kProgramSymbolWithoutAddress =
    "開始か終了が2個以上あるので、テヌカのプログラムを作れません。";

} // namespace vok::texts
