#pragma once
// Texts of the report page and of printing, UTF-8.

namespace vok::texts {

inline constexpr const char* kReportSchoolLabel = "学校名(32文字以内)";
inline constexpr const char* kReportGradeLabel = "学年";
inline constexpr const char* kReportClassLabel = "組";
inline constexpr const char* kReportNumberLabel = "番号";
inline constexpr const char* kReportNameLabel = "名前(32文字以内)";
inline constexpr const char* kReportTitleLabel = "フローチャートのタイトル(32文字以内)";
inline constexpr const char* kReportCommentLabel = "コメント";
// What the date line holds until the page first sets it.
inline constexpr const char* kReportDatePlaceholder = "****年**月**日";

// A print that the printer or the file refused. The first line alone for a
// printer; for a PDF file, the second line names it.
inline constexpr const char* kPrintFailed = "印刷できませんでした。";
inline constexpr const char* kPrintFileNotWritten = "ファイルに書き込めません: ";

} // namespace vok::texts
