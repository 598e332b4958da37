#pragma once
// Menu 129 of the main window: its six menus, every item with its command id,
// the enabling rules applied each time a menu opens, and the check marks of
// the two views. Shortcut texts after a tab are shown only: the keys
// themselves go through the main window's key routing.

#include <QObject>
#include <functional>
#include <map>
#include <vector>

#include "editor/ViewState.h"

class QAction;
class QMenu;
class QMenuBar;

namespace vok {

// What the enabling rules look at.
struct MenuState {
    bool canUndo = false;   // the edit history has a step
    bool canPaste = false;  // the clipboard holds copied symbols
    bool robotOpen = false; // the robot is open
    Page page = Page::Flowchart; // the work area's selected page
};

class CMainMenu : public QObject {
    Q_OBJECT

public:
    // Fills the menu bar. Each chosen item calls command with its id;
    // aboutToOpen runs before any menu opens, so that the caller can apply
    // the enabling rules then.
    CMainMenu(QMenuBar& bar, std::function<void(int)> command, std::function<void()> aboutToOpen);

    QAction* Action(int id) const;
    // The menus in bar order (file, edit, view, communication, tools, help).
    QMenu* Menu(int position) const;

    void ApplyEnabling(const MenuState& state);
    // Checks whole view or normal view, unchecking the other.
    void CheckView(bool whole);
    // The edit and view menus (second and third), greyed while the robot
    // settings or report page is shown.
    void SetEditAndViewMenusEnabled(bool enabled);

private:
    QMenu* AddMenu(QMenuBar& bar, const char* title);
    void AddItem(QMenu* menu, int id, const char* text);

    std::function<void(int)> command_;
    std::function<void()> aboutToOpen_;
    std::map<int, QAction*> actions_;
    std::vector<QMenu*> menus_;
};

} // namespace vok
