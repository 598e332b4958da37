#pragma once
// Every text of the simulation window: short and plain, for pupils.

namespace vok::simview::texts {

inline constexpr const char* kWindowTitle = "シミュレーション";

// --- controls -------------------------------------------------------------------------
inline constexpr const char* kRun = "実行";
inline constexpr const char* kPause = "一時停止";
inline constexpr const char* kStep = "1ステップ";
inline constexpr const char* kReset = "最初から";
inline constexpr const char* kSaveTrace = "記録を保存...";
inline constexpr const char* kSpeed = "速さ";
inline constexpr const char* kSpeedFastest = "いちばん速く";
inline constexpr const char* kField = "フィールド";
inline constexpr const char* kFieldFromFile = "ファイルから...";
inline constexpr const char* kPort3 = "ポート3";
inline constexpr const char* kPort4 = "ポート4";
inline constexpr const char* kLineSensor = "ライン";
inline constexpr const char* kInfraredSensor = "赤外線";
inline constexpr const char* kTrim = "まっすぐ調整";
inline constexpr const char* kBattery = "電池";
inline constexpr const char* kDryCell = "乾電池";
inline constexpr const char* kRechargeable = "充電池";
inline constexpr const char* kMotor = "モータ";
inline constexpr const char* kMotorA = "モータA";
inline constexpr const char* kMotorB = "モータB";
inline constexpr const char* kMotorC = "モータC";
inline constexpr const char* kSensors = "センサ";
inline constexpr const char* kHoldByHand = "手で押す";

// The six sensors, port 1 to 6.
inline constexpr const char* kSensorNames[6] = {"タッチ右", "タッチ左", "ポート3", "ポート4", "赤外線受光", "光"};
inline constexpr const char* kDetects = "はい";

// --- the sensor plot ---------------------------------------------------------------
// Its strips are named by kSensorNames.
inline constexpr const char* kPlotWheelLeft = "左";
inline constexpr const char* kPlotWheelRight = "右";
inline constexpr const char* kPlotSpeedUnit = "mm/s";
inline constexpr const char* kPlotLast30s = "30秒前";
inline constexpr const char* kPlotNow = "いま";
inline constexpr const char* kDoesNotDetect = "いいえ";

// --- how a run stands --------------------------------------------------------------
inline constexpr const char* kEnded = "エンドに着きました";
// Formatted with the slot.
inline constexpr const char* kUnlinkedExit = "つながっていない出口に来ました（スロット %d）";
inline constexpr const char* kLoopsTooDeep = "ループが深くなりすぎました（スロット %d）";
inline constexpr const char* kBadInstruction = "ロボットの知らない命令があります（スロット %d）";
// Formatted with the seconds.
inline constexpr const char* kTimeLimit = "%d 秒たったので止めました";
inline constexpr const char* kAtBreakpoint = "ここで止めました";
inline constexpr const char* kPaused = "一時停止しています";
inline constexpr const char* kRunning = "実行しています";
inline constexpr const char* kChartChanged = "図が変わったので最初にもどしました";
inline constexpr const char* kBackToStart = "最初にもどしました";
// Formatted with the program's problem.
inline constexpr const char* kCannotRun = "実行できません: %s";

// The built-in fields as the field choice names them.
struct BuiltinFieldName {
    const char* name;  // as files and vok-cli name it
    const char* shown; // in the window
};
inline constexpr BuiltinFieldName kBuiltinFieldNames[] = {
    {"empty", "なにもない床"}, {"line", "ライン"}, {"maze", "迷路"}, {"arena", "アリーナ"}};

// The keys of the buttons and speeds, shown in their tips.
inline constexpr const char* kRunKey = "F5";
inline constexpr const char* kPauseKey = "F6";
inline constexpr const char* kStepKey = "F7";
inline constexpr const char* kSpeedKeys = "Ctrl+1 … Ctrl+4";

// --- files ------------------------------------------------------------------------------
inline constexpr const char* kFieldFileTitle = "フィールドのファイルを開く";
inline constexpr const char* kFieldFileFilter = "フィールド (*.xml);;すべてのファイル (*)";
// Formatted with the field's name or file and why it cannot be read.
inline constexpr const char* kFieldUnreadable = "フィールド %s を読み込めません: %s";
inline constexpr const char* kTraceFileTitle = "記録を保存";
inline constexpr const char* kTraceFileFilter = "CSV (*.csv)";
inline constexpr const char* kTraceSaved = "記録を保存しました";
// Formatted with why.
inline constexpr const char* kTraceNotSaved = "記録を保存できませんでした: %s";
inline constexpr const char* kNoTrace = "まだ記録がありません";

} // namespace vok::simview::texts
