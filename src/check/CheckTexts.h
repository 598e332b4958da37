#pragma once
// Every text of the chart checks: what the robot will do, in short plain
// words a pupil reads, and the words of a check's summary.

namespace vok::check::texts {

// --- what the robot will do -----------------------------------------------------------
inline constexpr const char* kNoStart = "開始がないので、ロボットは何もしません。";
inline constexpr const char* kUnknownInstruction = "ロボットの知らない命令なので、ロボットはここで止まります。";
inline constexpr const char* kOpenNext = "下に線がないので、ロボットはここで止まります。";
inline constexpr const char* kOpenYes = "「はい」に線がないので、センサーが「はい」のとき、ロボットはここで止まります。";
inline constexpr const char* kOpenNo = "「いいえ」に線がないので、センサーが「いいえ」のとき、ロボットはここで止まります。";
inline constexpr const char* kUnreachable = "開始から線でつながっていないので、ここは動きません。";
inline constexpr const char* kLoopEndOutsideLoop = "くり返しの外にあるので、このもどるは何もしません。";
inline constexpr const char* kLoopWithoutLoopEnd = "中にもどるがないので、このくり返しはくり返しません。";
inline constexpr const char* kZeroTime = "時間が 0.00 秒なので、ロボットはほとんど動きません。";
inline constexpr const char* kIdleCycle = "動きもセンサーもない輪になっているので、ロボットは止まったまま先へ進みません。";
// Formatted with the port, 3 or 4.
inline constexpr const char* kPortConflict =
    "ポート%dをラインセンサーと赤外線センサーの両方に使っています。1つのポートには1つのセンサーしかつけられません。";
inline constexpr const char* kNoWayToEnd = "終了まで行く道がないので、ロボットはとちゅうで止まります。";

// --- a check's summary ------------------------------------------------------------------
inline constexpr const char* kNoFindings = "問題はありません";
// Formatted with the number of errors and of warnings.
inline constexpr const char* kFindingCount = "エラー %d、注意 %d";

} // namespace vok::check::texts
