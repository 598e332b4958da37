#pragma once
// Command identifiers of the main menu and the work area's context menu. The
// tool bar's buttons send the same ones, so a button and its menu item always
// do the same.

namespace vok {

enum CommandId : int {
    ID_FILE_NEW = 32778,        // "新規作成(&N)\t"
    ID_FILE_OPEN = 32780,       // "開く(&O)..."
    ID_FILE_SAVE = 32782,       // "上書き保存(&S)"
    ID_FILE_SAVE_AS = 32784,    // "名前を付けて保存(&A)..."
    ID_CHANGE_SETTINGS = 32787, // context menu "設定変更"
    ID_FILE_PRINT = 32788,      // "印刷(&P)..."
    ID_APP_EXIT = 32790,        // "終了(&Q)"
    ID_EDIT_UNDO = 32792,       // "元にもどす(&U)"
    ID_EDIT_CUT = 32796,        // "切り取り(&T)\tCtrl+X"
    ID_EDIT_COPY = 32798,       // "コピー(&C)\tCtrl+C"
    ID_EDIT_PASTE = 32800,      // "貼り付け(&V)\tCtrl+V"
    ID_EDIT_PASTE_HERE = 32801, // context menu "貼り付け": at the right-click point
    ID_EDIT_DELETE = 32802,     // "削除(&D)\tDelete"
    ID_EDIT_SELECT_ALL = 32805, // "すべてを選択(&A)\tCtrl+A"
    ID_VIEW_WHOLE = 32807,      // "全体表示(&A)"
    ID_VIEW_NORMAL = 32809,     // "通常表示(&N)"
    ID_TRANSFER = 32818,        // "転送\tF8"
    ID_ROBOT_RESCAN = 32822,    // "再検出(&R)"
    ID_ROBOT_DETACH = 32825,    // "取り外す(&D)"
    ID_HELP = 32838,            // "ヘルプ(&H)..."
    ID_APP_ABOUT = 32837,       // "バージョン情報(&I)"
    ID_MACHINE_CODE = 32861,    // "機械語データ転送(&M)"
    ID_CHART_CHECK = 32862,     // "チェック(&K)"
    ID_SIMULATION = 32863,      // "シミュレーション(&S)...\tF5"
};

} // namespace vok
