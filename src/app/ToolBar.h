#pragma once
// The 24-pixel strip at the top of the main window: eleven picture buttons
// for the most used menu commands, three separators and the list that says
// whether the robot is let go after a transfer. A button does nothing itself:
// it posts its menu command to the main window, so a button and its menu item
// always behave alike.

#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "editor/ViewState.h"
#include "robot/RobotPageValues.h"
#include "widgets/GUIButton.h"

class QComboBox;
class QFrame;

namespace vok {

class IPrompts;

inline constexpr int TOOL_BAR_HEIGHT = 24;

// Control ids of the tool bar.
enum ToolBarControl : int {
    IDC_TB_NEW = 1015,
    IDC_TB_OPEN = 1016,
    IDC_TB_SAVE = 1017,
    IDC_TB_SEPARATOR_FILE = 1018,
    IDC_TB_CUT = 1019,
    IDC_TB_COPY = 1020,
    IDC_TB_PASTE = 1021,
    IDC_TB_UNDO = 1022,
    IDC_TB_NORMAL_VIEW = 1023,
    IDC_TB_SEPARATOR_EDIT = 1025,
    IDC_TB_WHOLE_VIEW = 1026,
    IDC_TB_TRANSFER = 1027,
    IDC_TB_SEPARATOR_VIEW = 1029,
    IDC_TB_DETACH = 1031,
    IDC_TB_AFTER_TRANSFER = 1042,
};

// What the enabling rules look at.
struct ToolBarState {
    bool canPaste = false;  // the clipboard holds copied symbols
    bool canUndo = false;   // the edit history has a step
    bool wholeView = false; // the whole view is on
    bool robotOpen = false; // the robot is open
};

class CDlgToolBar : public QWidget {
    Q_OBJECT

public:
    // Loads a button's picture; false when it cannot.
    using PictureLoader = std::function<bool(GUIButton&, int resourceId)>;

    // The after-transfer list's choice is mirrored into the page values,
    // where the transfer worker reads it. A picture that cannot be loaded is
    // reported through the prompts, once per button.
    CDlgToolBar(IPrompts& prompts, RobotPageValues& pageValues, QWidget* parent = nullptr,
                PictureLoader loader = {});

    void RefreshToolBar(const ToolBarState& state);
    // Which buttons the page shows; other page values change nothing.
    void ShowButtonsForPage(Page page);
    // The strip reaches from x = 0 to the given right edge.
    void SetRightEdge(int right);

    GUIButton* Button(int controlId) const;
    QFrame* Separator(int controlId) const;
    QComboBox* AfterTransferList() const { return afterTransfer_; }
    // The command a button posts (0 for none).
    static int CommandOf(int controlId);

signals:
    // Delivered after the click has been handled, as a posted command.
    void commandPosted(int commandId);

private:
    std::map<int, GUIButton*> buttons_;
    std::map<int, QFrame*> separators_;
    QComboBox* afterTransfer_ = nullptr;
    RobotPageValues& pageValues_;
};

} // namespace vok
