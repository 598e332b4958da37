#pragma once
// Every text that the flowchart page shows or logs, exactly as the pupil sees
// it: the work area's log lines and context menu, the palette's and the tab
// strip's load failures, and the settings dialogs.

namespace vok::texts {

// --- work area: message log ----------------------------------------------------------
inline constexpr const char* kLineModeStarted = "線引きモードを開始";
inline constexpr const char* kLineModeEnded = "線引きモードを終了";
inline constexpr const char* kSymbolLimitExceeded = "限界を超えています";
inline constexpr const char* kNewFileCreated = "ファイルを新規作成しました。";
inline constexpr const char* kUndone = "操作を一つもどしました。(操作履歴残り%d件)";
// A message box.
inline constexpr const char* kNoHistory = "操作履歴がありません。";
// Developer trace of the transfer command (the main window transfers).
inline constexpr const char* kTransferTrace = "QEVAデータの転送開始-嘘\n";

// --- work area: context menu ---------------------------------------------------------
inline constexpr const char* kMenuUndo = "元に戻す";
inline constexpr const char* kMenuCut = "切り取り";
inline constexpr const char* kMenuCopy = "コピー";
inline constexpr const char* kMenuPaste = "貼り付け";
inline constexpr const char* kMenuDelete = "削除";
inline constexpr const char* kMenuSelectAll = "すべてを選択";
inline constexpr const char* kMenuChangeSettings = "設定変更";
// Marks the symbol for a simulated run to stop at (checked while marked).
inline constexpr const char* kMenuBreakpoint = "ここで止める";

// --- pictures ------------------------------------------------------------------------
inline constexpr const char* kPaletteLoadFailed = "フローアイコン画像の読み込み失敗";
inline constexpr const char* kTabLoadFailed = "トップタブ画像の読み込み失敗";

// --- settings dialogs ----------------------------------------------------------------
inline constexpr const char* kSettingsCaption = "設定編集";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kCancel = "キャンセル";
inline constexpr const char* kMotionLabel = "動作";
inline constexpr const char* kSpeedLabel = "速度";
inline constexpr const char* kTimeLabel = "動作時間";
inline constexpr const char* kSecondsLabel = "秒";
inline constexpr const char* kSensorLabel = "センサ";
inline constexpr const char* kRepeatLabel = "くり返し";
inline constexpr const char* kTimesLabel = "回";
inline constexpr const char* kNothingToSet = "設定事項はありません";

// The motion list, in the order of its items (item i sets MotionValueForItem(i)).
inline constexpr const char* kMotionItems[] = {
    "前進", "後進", "右旋回", "左旋回", "後右旋回", "後左旋回", "右ツイスト", "左ツイスト", "停止",
};
inline constexpr const char* kSpeedItems[] = {"低速", "中速", "高速"};
// The sensor list, in the order of its items (item i sets SensorTypeIndexForItem(i)).
inline constexpr const char* kSensorItems[] = {
    "センサ1:タッチ右",         "センサ2:タッチ左",
    "センサ3:赤外線発光右",     "センサ4:赤外線発光左",
    "センサ3:ライントレース右", "センサ4:ライントレース左",
    "センサ5:赤外線受光",       "センサ6:光",
};

} // namespace vok::texts
