#pragma once
// Every text of the editor window: menu 129, the status bar, the tool bar's
// tips and list, the about box and the messages of the main window, exactly
// as the pupil sees them, and the Japanese that Qt's own dialogs lack.

namespace vok::texts {

// --- main window -----------------------------------------------------------------------
inline constexpr const char* kMainCaption = "テヌカ制御エディタ";
// Caption of the help failures: the title with its two full-width spaces.
inline constexpr const char* kHelpFailureCaption = "テヌカ制御エディタ　　";
inline constexpr const char* kExitQuestion = "未保存のデータがあります。終了しますか。";

// --- recovery copies -----------------------------------------------------------------
inline constexpr const char* kRecoveryQuestion =
    "前回、保存されていないフローチャートがあります。復元しますか。";
// Under the question: the chart's file name (or the untitled name) and when
// the copy was made.
inline constexpr const char* kRecoveryChartLine = "ファイル: %1";
inline constexpr const char* kRecoveryUntitled = "新規フローチャート";
inline constexpr const char* kRecoveryTimeLine = "時刻: %1";
inline constexpr const char* kRecoveryTimeFormat = "yyyy年M月d日 H:mm";
// A copy that could not be read, with the place it was moved to.
inline constexpr const char* kRecoveryBroken =
    "前回のフローチャートのコピーがこわれていたので、開けませんでした。\n"
    "コピーは次の場所に移しました。\n%1";
inline constexpr const char* kRecoveryRestored =
    "前回、保存されていなかったフローチャートを復元しました";

// --- help ------------------------------------------------------------------------------
inline constexpr const char* kHelpNotFound = "ヘルプファイルが見つかりません";
inline constexpr const char* kHelpNoApplication =
    "HTMLドキュメントに対応したアプリケーションがありません";
inline constexpr const char* kHelpCannotOpen = "ヘルプファイルが開けませんでした";

// --- machine-code command -------------------------------------------------------------
inline constexpr const char* kMachineCodeExtension = "bin";
inline constexpr const char* kMachineCodeInitialName = "*.bin";
inline constexpr const char* kMachineCodeFilter = "機械語データ ファイル (*.bin)|*.bin||";

// --- menu 129 ---------------------------------------------------------------------------
inline constexpr const char* kMenuFile = "ファイル(&F)";
inline constexpr const char* kMenuEdit = "編集(&E)";
inline constexpr const char* kMenuView = "表示(&V)";
inline constexpr const char* kMenuCommunication = "通信(&C)";
inline constexpr const char* kMenuTools = "ツール(&T)";
inline constexpr const char* kMenuHelp = "ヘルプ(&H)";

inline constexpr const char* kItemNew = "新規作成(&N)\t";
inline constexpr const char* kItemOpen = "開く(&O)...";
inline constexpr const char* kItemSave = "上書き保存(&S)";
inline constexpr const char* kItemSaveAs = "名前を付けて保存(&A)...";
inline constexpr const char* kItemPrint = "印刷(&P)...";
inline constexpr const char* kItemExit = "終了(&Q)";
inline constexpr const char* kItemUndo = "元にもどす(&U)";
inline constexpr const char* kItemCut = "切り取り(&T)\tCtrl+X";
inline constexpr const char* kItemCopy = "コピー(&C)\tCtrl+C";
inline constexpr const char* kItemPaste = "貼り付け(&V)\tCtrl+V";
inline constexpr const char* kItemDelete = "削除(&D)\tDelete";
inline constexpr const char* kItemSelectAll = "すべてを選択(&A)\tCtrl+A";
inline constexpr const char* kItemWholeView = "全体表示(&A)";
inline constexpr const char* kItemNormalView = "通常表示(&N)";
inline constexpr const char* kItemTransfer = "転送\tF8";
inline constexpr const char* kItemRescan = "再検出(&R)";
inline constexpr const char* kItemDetach = "取り外す(&D)";
inline constexpr const char* kItemMachineCode = "機械語データ転送(&M)";
inline constexpr const char* kItemChartCheck = "チェック(&K)";
inline constexpr const char* kItemSimulation = "シミュレーション(&S)...\tF5";
// How a simulated run ended, in the message area; formatted with the
// simulation window's words.
inline constexpr const char* kSimulationEnded = "シミュレーション: %s";
inline constexpr const char* kItemHelp = "ヘルプ(&H)...";
inline constexpr const char* kItemAbout = "バージョン情報(&I)";

// --- status bar -------------------------------------------------------------------------
inline constexpr const char* kStatusCursor = "X:%3d Y:%3d";
inline constexpr const char* kStatusSymbols = "図記号 %3d/%3d";
inline constexpr const char* kStatusLoopBegins = "くり返し %d/%d";
inline constexpr const char* kStatusLoopEnds = "もどる %d/%d";
// Until the mouse first moves over the work area.
inline constexpr const char* kStatusCursorAtStart = "X:100 Y:100";

// --- tool bar ---------------------------------------------------------------------------
inline constexpr const char* kButtonPictureFailed = "ボタン画像の読み込み失敗";
inline constexpr const char* kTipNew = "新規作成";
inline constexpr const char* kTipOpen = "開く";
inline constexpr const char* kTipSave = "上書き保存";
inline constexpr const char* kTipCut = "切り取り";
inline constexpr const char* kTipCopy = "コピー";
inline constexpr const char* kTipPaste = "貼り付け";
inline constexpr const char* kTipUndo = "元にもどす";
inline constexpr const char* kTipNormalView = "通常表示";
inline constexpr const char* kTipWholeView = "全体表示";
inline constexpr const char* kTipTransfer = "転送";
inline constexpr const char* kTipDetach = "取り外す";
inline constexpr const char* kAfterTransferKeep = "転送後取り外さない";
inline constexpr const char* kAfterTransferDetach = "転送後取り外す";

// --- Qt's own dialogs ------------------------------------------------------------------
// Texts of the file and print dialogs that Qt's Japanese translation leaves
// in English (by Qt's translation context and English text).
struct QtText {
    const char* context;
    const char* source;
    const char* japanese;
};
inline constexpr QtText kQtTextsMissingInJapanese[] = {
    {"QAbstractFileIconProvider", "Folder", "フォルダー"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "しない"},
    {"QPrintSettingsOutput", "Long side binding", "長い辺でとじる"},
    {"QPrintSettingsOutput", "Short side binding", "短い辺でとじる"},
    {"QPrintSettingsOutput", "Pages", "ページ"},
    {"QPrintPropertiesWidget", "Advanced", "詳しい設定"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "いっしょに選べない設定があります。直してください。"},
};

// --- about box --------------------------------------------------------------------------
inline constexpr const char* kAboutCaption = "テヌカエディタ バージョン情報";
inline constexpr const char* kAboutBuild = "build %s";
inline constexpr const char* kProductName = "テヌカ制御エディタ";
inline constexpr const char* kCompanyName = "VOK Project";

} // namespace vok::texts
