#pragma once
// Every text of the robot link: the message-area lines of the connection and
// the transfers, the message boxes, the information area's lines and the
// developer traces.

namespace vok::texts {

// Message area: the connection.
inline constexpr const char* kUsbReady = "USBの準備に成功しました";
// The start-up texts have no final "。", the rescan texts have one.
inline constexpr const char* kRobotOpenedAtStart = "テヌカとの通信を開始しました";
inline constexpr const char* kRobotNotFoundAtStart = "テヌカが見つかりませんでした";
inline constexpr const char* kRobotOpenedByRescan = "テヌカとの通信を開始しました。";
inline constexpr const char* kRobotNotFoundByRescan = "テヌカが見つかりませんでした。";
inline constexpr const char* kRobotClosed = "テヌカとの通信を終了しました。";

// Message area: the worker's reports.
inline constexpr const char* kInfoRead = "テヌカから初期情報を読み込みました。";
inline constexpr const char* kSendingFlowchart =
    "フローチャートデータを転送中です。終了するまでハードを取り外さないで下さい。";
inline constexpr const char* kSendingSettings =
    "ユーザ設定データを転送中です。終了するまでハードを取り外さないで下さい。";
inline constexpr const char* kSendingMachineCode =
    "機械語データを転送中です。終了するまでハードを取り外さないで下さい。";
inline constexpr const char* kSendingData =
    "データを転送中です。終了するまでハードを取り外さないで下さい。";
inline constexpr const char* kTransferFinished = "データ転送が完了しました。";
inline constexpr const char* kTransferFailed = "データ転送に失敗しました。";
inline constexpr const char* kDeviceNotReady = "デバイスの準備が完了していません。";

// Message boxes.
inline constexpr const char* kThreadForcedStop = "スレッド強制停止";
inline constexpr const char* kMachineCodeCannotOpen = "ファイルを開けません。";
inline constexpr const char* kMachineCodeSizeError = "ファイルサイズエラー";

// The information area.
inline constexpr const char* kRobotConnected = "テヌカ接続中";
inline constexpr const char* kRobotNotConnected = "テヌカ未接続";
// The voltage line is the prefix, the volts to one decimal and the suffix.
inline constexpr const char* kVoltagePrefix = " 電源電圧：";
inline constexpr const char* kVoltageSuffix = " v\n\n";
inline constexpr const char* kVoltageUnknown = " 電源電圧：?? v\n\n";
inline constexpr const char* kReplaceBatteries = " 電池を交換してください\n\n";
inline constexpr const char* kChargeBatteries = " 充電してください\n\n";

// Developer traces of the worker.
inline constexpr const char* kTraceFlowStart = "TNKフローデータの転送開始\n";
inline constexpr const char* kTraceFlowEnd = "TNKフローデータの転送終了\n";
inline constexpr const char* kTraceSettingsStart = "ユーザ設定データの転送開始\n";
inline constexpr const char* kTraceSettingsEnd = "ユーザ設定データの転送終了\n";
inline constexpr const char* kTraceMachineCodeStart = "機械語データの転送開始\n";
inline constexpr const char* kTraceMachineCodeEnd = "機械語データの転送終了\n";
inline constexpr const char* kTraceDeviceFound = "---------VOK_DEVICE_FOUND\n";
inline constexpr const char* kTraceDeviceLost = "---------VOK_DEVICE_LOST\n";
inline constexpr const char* kTraceStartThread = "StartThread\n";
inline constexpr const char* kTraceStopThread = "StopThread\n";

} // namespace vok::texts
