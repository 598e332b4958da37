#pragma once
// Every text that the document layer shows or logs: the pupil's messages
// exactly as the editor words them, and the plain causes that vok-cli adds
// under a file it cannot read.

namespace vok::texts {

// --- chart files ---------------------------------------------------------------------
// A file that cannot be read or is not well-formed XML; shown with an error icon.
inline constexpr const char* kSyntaxError = "正常に読み込めません(構文エラー)";
// Formatted with the chart id and the file id of the symbol that could not be
// made sense of.
inline constexpr const char* kChartProblem =
    "<chart chartId=\"%d\" ... \n<fobj id=\"%d\" ...\n周辺に問題があります";
// A file that could not be written: the errno in eight hexadecimal digits and
// the system's description of it; shown with an error icon.
inline constexpr const char* kWriteError = "Error: %08X\n説明: %s\n";

// Why a file could not be read, for the line under the syntax-error message.
inline constexpr const char* kCauseNotFound = "not found";
inline constexpr const char* kCausePermissionDenied = "permission denied";
inline constexpr const char* kCauseNotRegularFile = "not a regular file";
inline constexpr const char* kCauseTooLarge = "too large (more than %zu bytes)";
inline constexpr const char* kCauseNotWellFormed = "not well-formed XML (line %lu, column %lu: %s)";
inline constexpr const char* kCauseEntityDeclaration =
    "declares or uses entities, which chart files never do";

// --- message log ---------------------------------------------------------------------
inline constexpr const char* kLogStarted = "起動しました";

// --- editor context --------------------------------------------------------------------
inline constexpr const char* kTitleBase = "テヌカ制御エディタ　　";
inline constexpr const char* kTitleUntitled = "%s新規フローチャート";
inline constexpr const char* kTitleDirty = "*";
inline constexpr const char* kDiscardQuestion = "未保存のデータは破棄します。よろしいですか。";
inline constexpr const char* kChartFileFilter = "フローチャート ファイル (*.xml)|*.xml||";
inline constexpr const char* kOpenDone = "ファイル(%s)から全ての作成領域を読み込みました";
inline constexpr const char* kOpenAbandonedBox = "ファイルの読み込みを中止しました";
inline constexpr const char* kOpenAbandoned = "ファイル(%s)の読み込みを中止しました";
inline constexpr const char* kSaveDone = "ファイル(%s)に全ての作成領域を保存しました";

} // namespace vok::texts
