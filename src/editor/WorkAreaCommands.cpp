// The commands the main window forwards to the work area, and its context
// menu.

#include <QAction>
#include <QMenu>

#include "document/EditorContext.h"
#include "editor/CommandIds.h"
#include "editor/EditorHost.h"
#include "editor/EditorTexts.h"
#include "editor/ReportPageInterface.h"
#include "editor/ViewState.h"
#include "editor/WorkArea.h"
#include "model/DeveloperTrace.h"

namespace vok {

// Every log message in this file goes through here to the context's log, including those for a new
// file and for an undo.
void CDlgWorkArea::AddLogLine(const std::string& text) {
    context_.Log().AddLine(text);
}

// This is the gate for the second switch in ExecuteCommand: editing commands work only on the
// flowchart page and only outside the whole view.
bool CDlgWorkArea::ChartCommandsActive() const {
    return view_.selectedPage == Page::Flowchart && !view_.wholeView;
}

void CDlgWorkArea::ExecuteCommand(int id) {
    // The signal goes out for every id, before any page or view check, so listeners also see
    // commands that are then ignored.
    emit commandReceived(id);
    // The file commands, printing and the two views act on every page.
    switch (id) {
    case ID_FILE_NEW:
        // The report page is cleared and the log line added only when NewChart returns 1, but the
        // repaint happens either way.
        if (context_.NewChart() == 1) {
            if (reportPage_)
                reportPage_->Clear();
            AddLogLine(texts::kNewFileCreated);
        }
        update();
        return;
    case ID_FILE_OPEN: {
        // OpenChart fills this default-built header, and the report page receives it only when
        // OpenChart returns 1 and a report page exists.
        REPORT_HEADER report;
        if (context_.OpenChart(report) == 1 && reportPage_)
            reportPage_->SetRecord(report);
        update();
        return;
    }
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS: {
        // Without a report page, an empty default header is saved with the chart.
        const REPORT_HEADER report = reportPage_ ? reportPage_->GetRecord() : REPORT_HEADER{};
        if (id == ID_FILE_SAVE)
            context_.SaveChart(report);
        else
            context_.SaveChartAs(report);
        update();
        return;
    }
    case ID_FILE_PRINT:
        // Printing goes through the report page alone, and no repaint is asked for.
        if (reportPage_)
            reportPage_->Print();
        return;
    case ID_VIEW_WHOLE:
        // Entering the whole view drops the selection because editing commands are refused there;
        // returning to the normal view keeps whatever is selected.
        view_.wholeView = 1;
        context_.ClearSelection();
        ShowPages();
        update();
        return;
    case ID_VIEW_NORMAL:
        view_.wholeView = 0;
        ShowPages();
        update();
        return;
    default:
        break;
    }

    // The rest only while the chart is edited in the normal view.
    if (!ChartCommandsActive())
        return;
    CFlowObjectManager& chart = context_.Chart();
    switch (id) {
    case ID_EDIT_UNDO:
        Undo();
        break;
    case ID_EDIT_CUT:
        context_.CutSelection();
        break;
    case ID_EDIT_COPY:
        context_.CopySelection();
        break;
    case ID_EDIT_PASTE:
        context_.Paste();
        // The context menu state is reset after a paste, so a later paste-here cannot reuse the
        // point of a menu that has already closed.
        menuState_ = ContextMenuState{};
        break;
    case ID_EDIT_PASTE_HERE: {
        // The point saved when the context menu opened becomes the paste position on the sheet
        // grid, so a menu opened at client (120, 80) pastes at ToSheet's grid point for (120, 80).
        const SheetPoints s = ToSheet(QPoint(menuState_.x, menuState_.y));
        context_.Paste(s.grid);
        menuState_ = ContextMenuState{};
        break;
    }
    case ID_EDIT_DELETE:
        if (!chart.Selection().empty())
            context_.DeleteSelected();
        break;
    case ID_EDIT_SELECT_ALL:
        context_.SelectAll();
        break;
    case ID_CHANGE_SETTINGS: {
        // This is the object the menu was opened on. Selecting and repainting it first shows the
        // selection before the settings dialog opens.
        const ObjectId target = menuState_.id;
        context_.Select(target, true, 0, 0);
        repaint();
        context_.ChangeSettings(target);
        break;
    }
    case ID_TRANSFER:
        // The transfer itself is the main window's.
        Trace(texts::kTransferTrace);
        // It returns without update because the chart itself is unchanged.
        return;
    default:
        return;
    }
    // Only the cases that break out of the switch reach this repaint; unknown ids return before
    // it.
    update();
}

void CDlgWorkArea::Undo() {
    // Not while a move, a band or a line is under way.
    if (view_.mouseMode != MouseMode::Idle)
        return;
    // With an empty history the user gets a message box instead of a silent no-op.
    if (context_.History().Count() == 0) {
        context_.Prompts().MessageBox(texts::kNoHistory, MessageIcon::None);
        return;
    }
    // Only an undo that returns 1 logs the remaining history count and resyncs the view.
    if (context_.Undo() == 1) {
        AddLogLine(FormatInt(texts::kUndone, static_cast<int>(context_.History().Count())));
        ResyncAfterUndo();
    }
}

void CDlgWorkArea::ShowContextMenu(QPoint client, ObjectId id, bool withSettings) {
    if (view_.wholeView)
        return;
    const CFlowObjectManager& chart = context_.Chart();
    QMenu menu(this);
    // Each item keeps its command id as data, which is read back after exec, and also as its
    // object name.
    auto add = [&](const char* text, int command, bool enabled = true) {
        QAction* action = menu.addAction(QString::fromUtf8(text));
        action->setData(command);
        action->setObjectName(QString::number(command));
        action->setEnabled(enabled);
    };
    // Undo is disabled when the history is empty and paste when the chart's clipboard is empty;
    // cut, copy and delete are left enabled, and ExecuteCommand decides what they do.
    add(texts::kMenuUndo, ID_EDIT_UNDO, context_.History().Count() != 0);
    menu.addSeparator();
    add(texts::kMenuCut, ID_EDIT_CUT);
    add(texts::kMenuCopy, ID_EDIT_COPY);
    add(texts::kMenuPaste, ID_EDIT_PASTE_HERE, !chart.IsClipboardEmpty());
    add(texts::kMenuDelete, ID_EDIT_DELETE);
    menu.addSeparator();
    add(texts::kMenuSelectAll, ID_EDIT_SELECT_ALL);
    if (withSettings) {
        menu.addSeparator();
        add(texts::kMenuChangeSettings, ID_CHANGE_SETTINGS);
    }
    // A symbol (not a line) can be marked for a simulated run to stop at.
    QAction* breakpoint = nullptr;
    if (LiveSymbol(chart, id)) {
        menu.addSeparator();
        breakpoint = menu.addAction(QString::fromUtf8(texts::kMenuBreakpoint));
        breakpoint->setObjectName(QStringLiteral("breakpoint"));
        breakpoint->setCheckable(true);
        breakpoint->setChecked(IsBreakpoint(id));
    }
    // This is saved before exec, because paste-here and change-settings run from inside exec and
    // read the click point and the object from it.
    menuState_ = ContextMenuState{1, client.x(), client.y(), id};
    const QAction* chosen = menu.exec(mapToGlobal(client));
    // The breakpoint item carries no command id, so it is recognised by pointer and toggled
    // directly instead of going through ExecuteCommand.
    if (chosen && chosen == breakpoint)
        ToggleBreakpoint(id);
    else if (chosen)
        ExecuteCommand(chosen->data().toInt());
}

} // namespace vok
