/*
 * Builds the main window's menu bar and keeps each item's action by command id and each menu by
 * bar position. Choosing an item calls the command callback with its id. Opening any menu first
 * calls aboutToOpen, where the owner applies ApplyEnabling. CheckView and
 * SetEditAndViewMenusEnabled act through those two tables.
 */
#include "app/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/ShellTexts.h"
#include "editor/CommandIds.h"

namespace vok {

CMainMenu::CMainMenu(QMenuBar& bar, std::function<void(int)> command,
                     std::function<void()> aboutToOpen)
    : QObject(&bar), command_(std::move(command)), aboutToOpen_(std::move(aboutToOpen)) {
    // The order of the AddMenu calls fixes the positions Menu() answers to: file 0, edit 1, view
    // 2, communication 3, tools 4, help 5.
    QMenu* file = AddMenu(bar, texts::kMenuFile);
    AddItem(file, ID_FILE_NEW, texts::kItemNew);
    AddItem(file, ID_FILE_OPEN, texts::kItemOpen);
    AddItem(file, ID_FILE_SAVE, texts::kItemSave);
    AddItem(file, ID_FILE_SAVE_AS, texts::kItemSaveAs);
    file->addSeparator();
    AddItem(file, ID_FILE_PRINT, texts::kItemPrint);
    file->addSeparator();
    AddItem(file, ID_APP_EXIT, texts::kItemExit);

    QMenu* edit = AddMenu(bar, texts::kMenuEdit);
    AddItem(edit, ID_EDIT_UNDO, texts::kItemUndo);
    edit->addSeparator();
    AddItem(edit, ID_EDIT_CUT, texts::kItemCut);
    AddItem(edit, ID_EDIT_COPY, texts::kItemCopy);
    AddItem(edit, ID_EDIT_PASTE, texts::kItemPaste);
    AddItem(edit, ID_EDIT_DELETE, texts::kItemDelete);
    edit->addSeparator();
    AddItem(edit, ID_EDIT_SELECT_ALL, texts::kItemSelectAll);

    QMenu* view = AddMenu(bar, texts::kMenuView);
    AddItem(view, ID_VIEW_WHOLE, texts::kItemWholeView);
    AddItem(view, ID_VIEW_NORMAL, texts::kItemNormalView);
    // Action() finds these ids because AddItem has just stored them.
    Action(ID_VIEW_WHOLE)->setCheckable(true);
    Action(ID_VIEW_NORMAL)->setCheckable(true);

    QMenu* communication = AddMenu(bar, texts::kMenuCommunication);
    AddItem(communication, ID_TRANSFER, texts::kItemTransfer);
    communication->addSeparator();
    AddItem(communication, ID_ROBOT_RESCAN, texts::kItemRescan);
    AddItem(communication, ID_ROBOT_DETACH, texts::kItemDetach);

    QMenu* tools = AddMenu(bar, texts::kMenuTools);
    AddItem(tools, ID_MACHINE_CODE, texts::kItemMachineCode);
    AddItem(tools, ID_CHART_CHECK, texts::kItemChartCheck);
    AddItem(tools, ID_SIMULATION, texts::kItemSimulation);

    QMenu* help = AddMenu(bar, texts::kMenuHelp);
    AddItem(help, ID_HELP, texts::kItemHelp);
    help->addSeparator();
    AddItem(help, ID_APP_ABOUT, texts::kItemAbout);
}

QMenu* CMainMenu::AddMenu(QMenuBar& bar, const char* title) {
    QMenu* menu = bar.addMenu(QString::fromUtf8(title));
    // Each menu runs aboutToOpen_ from aboutToShow, just before it appears; an empty callback is
    // skipped.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        if (aboutToOpen_)
            aboutToOpen_();
    });
    menus_.push_back(menu);
    return menu;
}

void CMainMenu::AddItem(QMenu* menu, int id, const char* text) {
    // The text after the tab is shown as the item's key, but binds nothing.
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setData(id);
    // The id is captured by value, so each action reports its own command. actions_ keeps the last
    // action added for an id.
    connect(action, &QAction::triggered, this, [this, id] { command_(id); });
    actions_[id] = action;
}

QAction* CMainMenu::Action(int id) const {
    auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

QMenu* CMainMenu::Menu(int position) const {
    // A position that is negative or beyond the six menus gives null.
    return position >= 0 && position < static_cast<int>(menus_.size()) ? menus_[position] : nullptr;
}

void CMainMenu::ApplyEnabling(const MenuState& state) {
    // Transfer needs an open robot and a page other than the report page; detach and machine code
    // need only the open robot.
    Action(ID_EDIT_UNDO)->setEnabled(state.canUndo);
    Action(ID_EDIT_PASTE)->setEnabled(state.canPaste);
    Action(ID_TRANSFER)->setEnabled(state.robotOpen && state.page != Page::Report);
    Action(ID_ROBOT_DETACH)->setEnabled(state.robotOpen);
    Action(ID_MACHINE_CODE)->setEnabled(state.robotOpen);
}

void CMainMenu::CheckView(bool whole) {
    // The two checks are set as a pair, so after each call one view is checked and the other is
    // not.
    Action(ID_VIEW_WHOLE)->setChecked(whole);
    Action(ID_VIEW_NORMAL)->setChecked(!whole);
}

void CMainMenu::SetEditAndViewMenusEnabled(bool enabled) {
    // Greyed on the menus themselves, not only on their entries in the bar:
    // a menu disabled on its own stays so when the window is disabled and
    // enabled again around a transfer, and its entry in the bar follows it.
    Menu(1)->setEnabled(enabled);
    // Positions 1 and 2 are the edit and view menus, by the construction order above.
    Menu(2)->setEnabled(enabled);
}

} // namespace vok
