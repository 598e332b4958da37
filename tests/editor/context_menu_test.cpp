// The work area's context menu: its entries in each case, what each entry
// does, and pasting at the clicked point or one cell off the copy.

#include "EditorRig.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

#include "editor/CommandIds.h"
#include "editor/DlgFlowSettingLoopBegin.h"
#include "editor/EditorTexts.h"

using namespace vok;
using namespace vok::editortest;

namespace {

// What RightClick read from the open menu; each list keeps the menu's order.
struct MenuSeen {
    QStringList texts;   // "-" for a separator
    QStringList enabled; // texts of the enabled entries
    QStringList checked; // texts of the checked entries
};

// Chooses "ここで止める", which carries no command of the main menu.
constexpr int kChooseBreakpoint = -1;

// Right-clicks at the client point, reads the menu that opens and chooses the
// entry with the given command (0 closes the menu without a choice).
MenuSeen RightClick(EditorRig& rig, QPoint client, int choose = 0,
                    std::function<void()> whileOpen = {}) {
    // Filled by the watcher's callback while the menu is showing.
    MenuSeen seen;
    // Set up before the click because the menu opens during it; it looks only at pop-ups, every 5
    // ms, for up to 5 s.
    OnNextModal watch(
        [&](QWidget* w) {
            // A pop-up that is not a QMenu is closed so that the test does not wait on it.
            auto* menu = qobject_cast<QMenu*>(w);
            if (!menu) {
                w->close();
                return;
            }
            // Runs before any entry is read or chosen, so it sees the state while the menu is
            // open, such as the selection left by the right-click.
            if (whileOpen)
                whileOpen();
            QAction* chosen = nullptr;
            // One pass records every entry and picks the one to choose: a positive choose matches
            // the action's data, while kChooseBreakpoint matches the entry by its text, since that
            // entry carries no command.
            for (QAction* a : menu->actions()) {
                seen.texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
                if (!a->isSeparator() && a->isEnabled())
                    seen.enabled << a->text();
                // Checked entries are recorded whether or not they are enabled.
                if (a->isChecked())
                    seen.checked << a->text();
                if (!a->isSeparator() && choose > 0 && a->data().toInt() == choose)
                    chosen = a;
                if (choose == kChooseBreakpoint && a->text() == QString::fromUtf8(texts::kMenuBreakpoint))
                    chosen = a;
            }
            // A disabled entry is never triggered: the menu closes as if nothing had been chosen,
            // and the caller sees this in the enabled list. Return on the active entry chooses it
            // through the menu's own keys, as a pupil would.
            if (chosen && chosen->isEnabled()) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        },
        OnNextModal::Popup);
    rig.Click(client, Qt::RightButton);
    // When no menu came before the deadline, this marker makes any comparison of texts fail
    // visibly.
    if (!watch.seen)
        seen.texts << QStringLiteral("(no menu)");
    return seen;
}

// The entries on empty sheet or a line, and on a symbol (settings and the
// breakpoint after the rest).
QStringList Entries(bool onSymbol) {
    // Separators appear as "-" in the same places that MenuSeen records them.
    QStringList l = {QString::fromUtf8(texts::kMenuUndo),
                     QStringLiteral("-"),
                     QString::fromUtf8(texts::kMenuCut),
                     QString::fromUtf8(texts::kMenuCopy),
                     QString::fromUtf8(texts::kMenuPaste),
                     QString::fromUtf8(texts::kMenuDelete),
                     QStringLiteral("-"),
                     QString::fromUtf8(texts::kMenuSelectAll)};
    if (onSymbol)
        l << QStringLiteral("-") << QString::fromUtf8(texts::kMenuChangeSettings)
          << QStringLiteral("-") << QString::fromUtf8(texts::kMenuBreakpoint);
    return l;
}

} // namespace

class ContextMenuTest : public QObject {
    Q_OBJECT

private slots:
    // The line runs from a's bottom connector at (96, 96) to b's top at (96, 240); the mode back
    // at Idle shows it was finished.
    void theEntriesDependOnWhatWasClicked() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_START, 48, 48);
        const ObjectId b = rig.context.PlaceSymbol(KIND_END, 48, 240);
        rig.context.ClearSelection();
        // Draw a line from a to b by hand.
        rig.Click(rig.Client(96, 96));
        rig.Click(rig.Client(96, 240));
        QCOMPARE(rig.view.mouseMode, MouseMode::Idle);
        Q_UNUSED(a);
        Q_UNUSED(b);

        QCOMPARE(RightClick(rig, rig.Client(600, 500)).texts, Entries(false)); // empty sheet
        QCOMPARE(RightClick(rig, rig.Client(60, 60)).texts, Entries(true));    // a symbol
        // (97, 170) lies one pixel right of the line, halfway between the two symbols, so the
        // click finds the line rather than empty sheet.
        QCOMPARE(RightClick(rig, rig.Client(97, 170)).texts, Entries(false));  // the line
    }

    // In a fresh rig the history and clipboard are empty, so Undo and Paste are greyed while Cut
    // stays enabled; a placing and a copy enable both.
    void undoAndPasteAreGreyedUntilThereIsSomething() {
        EditorRig rig;
        MenuSeen seen = RightClick(rig, rig.Client(600, 500));
        QVERIFY(!seen.enabled.contains(QString::fromUtf8(texts::kMenuUndo)));
        QVERIFY(!seen.enabled.contains(QString::fromUtf8(texts::kMenuPaste)));
        QVERIFY(seen.enabled.contains(QString::fromUtf8(texts::kMenuCut)));

        rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        rig.workArea->ExecuteCommand(ID_EDIT_COPY);
        seen = RightClick(rig, rig.Client(600, 500));
        QVERIFY(seen.enabled.contains(QString::fromUtf8(texts::kMenuUndo)));
        QVERIFY(seen.enabled.contains(QString::fromUtf8(texts::kMenuPaste)));
    }

    // Right-clicking a symbol that is already selected keeps the whole selection; right-clicking b
    // while it is unselected leaves b as the only selected symbol.
    void aRightClickOnAnUnselectedSymbolSelectsItAloneFirst() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const ObjectId b = rig.context.PlaceSymbol(KIND_STOP, 240, 48);
        rig.chart().SelectAll();
        std::vector<ObjectId> whileOpen;
        // On an already selected symbol the selection stays.
        RightClick(rig, rig.Client(60, 60), 0, [&] { whileOpen = rig.chart().Selection(); });
        QCOMPARE(whileOpen, (std::vector<ObjectId>{a, b}));
        rig.context.Select(a, true, 48, 48);
        RightClick(rig, rig.Client(250, 60), 0, [&] { whileOpen = rig.chart().Selection(); });
        QCOMPARE(whileOpen, std::vector<ObjectId>{b});
        // Even though the menu was closed without a choice, the work area's context-menu state
        // still holds pending 1 and b's id.
        QCOMPARE(rig.workArea->ContextMenu().pending, 1);
        QCOMPARE(rig.workArea->ContextMenu().id, b);
    }

    // The click at (250, 170) comes down to (240, 168), the multiples of 24 below it, and the 96 x
    // 48 copy of the symbol is placed there.
    void pasteLandsOnTheClickedGridPoint() {
        EditorRig rig;
        rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        rig.workArea->ExecuteCommand(ID_EDIT_COPY);
        RightClick(rig, rig.Client(250, 170), ID_EDIT_PASTE_HERE);
        const std::vector<ObjectId> ids = rig.LiveIds();
        QCOMPARE(ids.size(), std::size_t(2));
        QCOMPARE(rig.BoundsOf(ids[1]), (Rect{240, 168, 336, 216}));
        QCOMPARE(rig.chart().Selection(), std::vector<ObjectId>{ids[1]});
        // Choosing the entry sets pending back to 0, and only the pasted copy ends up selected.
        QCOMPARE(rig.workArea->ContextMenu().pending, 0);
    }

    // Each menu paste puts its copy at (72, 72), 24 right of and below the copied symbol at (48,
    // 48), not shifted from the previous paste; the history holds the placing and the two pastes.
    void theMenusPasteLandsOneCellOffTheCopy() {
        EditorRig rig;
        rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        rig.workArea->ExecuteCommand(ID_EDIT_COPY);
        rig.workArea->ExecuteCommand(ID_EDIT_PASTE);
        rig.workArea->ExecuteCommand(ID_EDIT_PASTE);
        const std::vector<ObjectId> ids = rig.LiveIds();
        QCOMPARE(ids.size(), std::size_t(3));
        // Both copies stand one cell right and down of the copied symbol.
        QCOMPARE(rig.BoundsOf(ids[1]), (Rect{72, 72, 168, 120}));
        QCOMPARE(rig.BoundsOf(ids[2]), (Rect{72, 72, 168, 120}));
        QCOMPARE(rig.context.History().Count(), std::size_t(3));
    }

    // A second start symbol is refused. Its message must show while the chart is not locked
    // (callsUnderLock 0), and the chart keeps its one symbol.
    void aRefusedPasteShowsItsMessageWithTheChartFree() {
        EditorRig rig;
        rig.context.PlaceSymbol(KIND_START, 48, 48);
        rig.workArea->ExecuteCommand(ID_EDIT_COPY);
        RightClick(rig, rig.Client(400, 400), ID_EDIT_PASTE_HERE);
        QCOMPARE(
            rig.prompts.MessageTexts(),
            std::vector<std::string>{"貼り付けできません(開始は1つのフローチャートに1個です)"});
        QCOMPARE(rig.prompts.callsUnderLock, 0);
        QCOMPARE(rig.LiveIds().size(), std::size_t(1));
    }

    void theEntriesCarryOutTheirCommands() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const ObjectId b = rig.context.PlaceSymbol(KIND_STOP, 240, 48);
        RightClick(rig, rig.Client(600, 500), ID_EDIT_SELECT_ALL);
        QCOMPARE(rig.chart().Selection(), (std::vector<ObjectId>{a, b}));
        RightClick(rig, rig.Client(60, 60), ID_EDIT_CUT);
        QVERIFY(rig.LiveIds().empty());
        QVERIFY(!rig.chart().IsClipboardEmpty());
        // Undo from the menu brings back both cut symbols with their old ids, and the log's last
        // line is kUndone formatted with 2.
        RightClick(rig, rig.Client(600, 500), ID_EDIT_UNDO);
        QCOMPARE(rig.LiveIds(), (std::vector<ObjectId>{a, b}));
        QCOMPARE(rig.LastLogLine(), FormatInt(texts::kUndone, 2));
        rig.context.Select(a, true, 48, 48);
        RightClick(rig, rig.Client(60, 60), ID_EDIT_DELETE);
        QCOMPARE(rig.LiveIds(), std::vector<ObjectId>{b});
        RightClick(rig, rig.Client(250, 60), ID_EDIT_COPY);
        QCOMPARE(rig.chart().Clipboard().Symbols().size(), std::size_t(1));
    }

    // The stop-here entry marks the clicked symbol, not the selection; choosing it again on the
    // same symbol removes the mark.
    void stopHereMarksTheClickedSymbolAndUnmarksIt() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const ObjectId b = rig.context.PlaceSymbol(KIND_STOP, 240, 48);
        rig.context.ClearSelection();
        QSignalSpy changed(rig.workArea, &CDlgWorkArea::breakpointsChanged);
        const QString stopHere = QString::fromUtf8(texts::kMenuBreakpoint);

        // b is not marked yet, so its entry is enabled and unchecked; choosing it marks b and
        // sends one change signal.
        MenuSeen seen = RightClick(rig, rig.Client(250, 60), kChooseBreakpoint);
        QVERIFY(seen.enabled.contains(stopHere));
        QVERIFY(!seen.checked.contains(stopHere));
        QCOMPARE(rig.workArea->Breakpoints(), std::vector<ObjectId>{b});
        QCOMPARE(changed.count(), 1);

        // Shown checked on the marked symbol, unchecked on the other.
        seen = RightClick(rig, rig.Client(60, 60));
        QVERIFY(!seen.checked.contains(stopHere));
        seen = RightClick(rig, rig.Client(250, 60), kChooseBreakpoint);
        QVERIFY(seen.checked.contains(stopHere));
        QVERIFY(rig.workArea->Breakpoints().empty());
        QCOMPARE(changed.count(), 2);

        // Closing the menu without a choice changes nothing.
        RightClick(rig, rig.Client(60, 60));
        QVERIFY(rig.workArea->Breakpoints().empty());
        QCOMPARE(changed.count(), 2);
        Q_UNUSED(a);
    }

    // Choosing the settings entry opens the loop's dialog; it shows a count of 2, and the count
    // typed there, 7, ends up in instruction byte 3.
    void settingsOpensTheDialogOfTheClickedSymbol() {
        EditorRig rig;
        const ObjectId loop = rig.context.PlaceSymbol(KIND_LOOPBEGIN, 48, 48);
        rig.context.ClearSelection();
        QString shown;
        // Watches for dialogs only, so the pop-up check is left to the watcher inside RightClick
        // and this one waits for the dialog that follows the choice.
        OnNextModal dialogWatch(
            [&](QWidget* w) {
                auto* dialog = qobject_cast<CDlgFlowSetting_LoopBegin*>(w);
                if (!dialog) {
                    w->close();
                    return;
                }
                shown = dialog->CountEdit()->text();
                dialog->CountEdit()->selectAll();
                QTest::keyClicks(dialog->CountEdit(), "7");
                QTest::keyClick(dialog->CountEdit(), Qt::Key_Return);
            },
            OnNextModal::Dialog);
        RightClick(rig, rig.Client(60, 60), ID_CHANGE_SETTINGS);
        // Waits for the dialog's action to have run before reading what it saw and wrote.
        QTRY_VERIFY(dialogWatch.seen);
        QCOMPARE(shown, QStringLiteral("2"));
        QCOMPARE(rig.chart().FindObject(loop)->Code().InstructionByte(3), std::uint8_t(7));
        // After the dialog closes, the loop is the only symbol selected.
        QCOMPARE(rig.chart().Selection(), std::vector<ObjectId>{loop});
    }
};

// Builds the application object and runs each private slot as a test case.
QTEST_MAIN(ContextMenuTest)
#include "context_menu_test.moc"
