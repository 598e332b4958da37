#pragma once
// Every text of the simulator: how a run ended and why a field could not be
// read. Short and plain, for pupils and their teachers.

namespace vok::sim::texts {

// --- how a run ended ---------------------------------------------------------------
inline constexpr const char* kStopEnd = "エンドに着きました";
inline constexpr const char* kStopTimeLimit = "時間になったので止めました";
// Formatted with the slot.
inline constexpr const char* kStopUnlinkedExit = "スロット %d の出口がどこにもつながっていません";
inline constexpr const char* kStopBadInstruction = "スロット %d にロボットの知らない命令があります";
// Formatted with the number of loops and the slot.
inline constexpr const char* kStopLoopsTooDeep = "ループが %d より深くなりました（スロット %d）";

// Where the robot stands at the end, formatted with x, y (mm) and heading
// (degrees).
inline constexpr const char* kRobotPose = "ロボットの位置: x %s mm、y %s mm、向き %s 度";

// Whether the robot came to the field's goal zone; formatted with the
// seconds it took.
inline constexpr const char* kGoalReached = "ゴールに着きました（%s 秒）";
inline constexpr const char* kGoalMissed = "ゴールに着いていません";

// --- fields -----------------------------------------------------------------------------
inline constexpr const char* kFieldUnreadable = "フィールドを読み込めません";
inline constexpr const char* kFieldUnknown = "そういう名前のフィールドはありません";
inline constexpr const char* kFileNotFound = "ファイルがありません";
inline constexpr const char* kFilePermissionDenied = "読むことが許されていません";
inline constexpr const char* kFileNotRegular = "ふつうのファイルではありません";
inline constexpr const char* kFileTooLarge = "ファイルが大きすぎます（%zu バイトまで）";
inline constexpr const char* kFileReadFailed = "読めませんでした";
// Formatted with the line number and what follows it.
inline constexpr const char* kAtLine = "%lu 行目: %s";
inline constexpr const char* kNotXml = "XML として正しくありません（%lu 文字目: %s）";
inline constexpr const char* kNoDoctype = "DOCTYPE やエンティティは書けません";
inline constexpr const char* kRootNotField = "いちばん外の要素は <field> にしてください";
inline constexpr const char* kUnknownElement = "<%s> はフィールドに書けません";
inline constexpr const char* kNestedElement = "<%s> の中に <%s> は書けません";
inline constexpr const char* kTextInElement = "<%s> の中に文字は書けません";
inline constexpr const char* kUnknownAttribute = "<%s> に %s は書けません";
inline constexpr const char* kMissingAttribute = "<%s> に %s がありません";
inline constexpr const char* kNotNumber = "<%s> の %s=\"%s\" は数ではありません";
inline constexpr const char* kOutOfRange = "<%s> の %s は %s から %s までにしてください";
inline constexpr const char* kBadChoice = "<%s> の %s は %s のどれかにしてください";
inline constexpr const char* kOnlyOne = "<%s> は一つだけ書けます";
inline constexpr const char* kTooMany = "<%s> は %d 個までです";
inline constexpr const char* kNoStart = "<start> がありません";
inline constexpr const char* kNoSize = "<field> に width と height を書くか、<floor> で床の絵を指定してください";
inline constexpr const char* kStartOutside = "スタートの位置がフィールドの外です";
inline constexpr const char* kStartBlocked = "スタートの位置のロボットが、かべか障害物に重なっています";
inline constexpr const char* kBeaconInside = "ビーコンがかべか障害物の中にあります";
// Formatted with the picture's name and why.
inline constexpr const char* kPictureUnreadable = "床の絵 %s を読めません: %s";
inline constexpr const char* kPictureNotPng = "PNG の絵ではありません";
inline constexpr const char* kPictureTooLarge = "絵が大きすぎます（%d × %d ピクセルまで）";

} // namespace vok::sim::texts
