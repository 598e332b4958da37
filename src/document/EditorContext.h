#pragma once
// The one object that all panes of the editor share: the chart, the edit
// history, the message log, the machine-code buffer and the state of the
// open document. Every change to the chart made through it is recorded for
// undo and marks the document as changed; observers hear of every change.
// What only the window needs (view, scrolling, palette drag) is the window's
// own (editor/ViewState.h).
//
// Used from the user-interface thread; the transfer worker only reads the
// chart under the chart's lock and the machine-code buffer. The context never
// shows a dialog or a message while the chart's lock is held, since a modal
// dialog would make the worker wait for the pupil; so its callers do not hold
// that lock when they call it (the chart operations lock for themselves).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/MachineData.h"
#include "document/AtomicFile.h"
#include "document/ContextObserver.h"
#include "document/DocumentTexts.h"
#include "document/FileResult.h"
#include "document/History.h"
#include "document/MessageArea.h"
#include "document/ScrollPort.h"
#include "model/FlowObjectManager.h"
#include "model/Geometry.h"
#include "model/Prompts.h"
#include "model/ReportHeader.h"

namespace vok {

class ISettingsDialogs;

// printf-style formatting of texts into a message.
std::string FormatText(const char* format, const std::string& a);

// Splits a chosen path into the folder (with its trailing separator) and the
// file name; the folder is empty when the path has no separator.
void SplitDocumentPath(const std::string& path, std::string& folder, std::string& fileName);

class CEditorContext {
public:
    // The chart works with the process-wide id pool, address table and name
    // tables; the prompts show what the context and the chart have to tell
    // the pupil.
    CEditorContext(ChartServices services, IPrompts& prompts);
    ~CEditorContext();
    CEditorContext(const CEditorContext&) = delete;
    CEditorContext& operator=(const CEditorContext&) = delete;

    void SetSettingsDialogs(ISettingsDialogs* dialogs) { dialogs_ = dialogs; }
    // Where the work area is scrolled to; without one, steps keep (0, 0) and
    // undo restores no position.
    void SetScrollPort(IScrollPort* scroll) { scroll_ = scroll; }
    // Observers are told of every change the context makes, the message
    // log's new lines included (the context keeps the log's changed callback
    // for itself). Each observer is told once however often it is added, and
    // hears the document's state (its title) at once.
    void AddObserver(IContextObserver* observer);
    void RemoveObserver(IContextObserver* observer);
    // The system calls that saving goes through (the real ones by default).
    void SetFileOps(const AtomicFileOps& ops) { fileOps_ = &ops; }

    CFlowObjectManager& Chart() { return chart_; }
    const CFlowObjectManager& Chart() const { return chart_; }
    const CHistorys& History() const { return history_; }
    CMessageArea& Log() { return log_; }
    const CMessageArea& Log() const { return log_; }
    CMachineData& MachineData() { return machineData_; }
    IPrompts& Prompts() const { return prompts_; }

    // --- document state ----------------------------------------------------------
    int Untitled() const { return untitled_; }
    int Dirty() const { return dirty_; }
    const std::string& Folder() const { return folder_; }
    const std::string& FileName() const { return fileName_; }
    std::string DocumentPath() const { return folder_ + fileName_; }
    // The title text of the main window for the current document state.
    std::string Title() const;
    // The pupil changed the report header, which is saved with the chart:
    // the document holds unsaved work (the header has no undo step).
    void ReportEdited();
    // Counts every change of the chart or the report header since the start;
    // a recovery copy is written only when it moved.
    std::uint64_t Revision() const { return revision_; }

    // --- edit operations, each recorded for undo ----------------------------------
    // 0 when the palette may take the item (or -1, no item); 1 symbol limit,
    // 2 second start or end, 3 loop limit, each after its message box. The
    // palette keeps the item it took.
    int SelectPaletteItem(int index);
    ObjectId PlaceSymbol(int kind, int x, int y);
    // The ids deleted (empty when nothing was selected).
    std::vector<ObjectId> DeleteSelected();
    // Opens the symbol's settings dialog; 1 when the pupil confirmed a
    // change of its settings.
    int ChangeSettings(ObjectId id);
    ObjectId CompleteLine(ObjectId endId, int x, int y);
    void StartMove();
    int CompleteMove();
    // Pastes at the given grid point, or one cell off the copied objects when
    // no target is given. Returns the pasted ids.
    std::vector<ObjectId> Paste(std::optional<Point> target = std::nullopt);
    int Undo();

    // --- the work area's gestures, forwarded to the chart ------------------------------
    // A line from a connector (key CONNECTOR_*) of the object, its first
    // point at the grid point; the selection is cleared.
    void BeginLine(int key, ObjectId from, int x, int y);
    // The line in progress follows the pointer.
    void TrackLine(int x, int y);
    // Takes the last bend point back; 0 when the line had none and is dropped.
    int StepBackLine();
    // 1 added; 0 refused, after the message when the line is full.
    int AddLinePoint(int x, int y);
    // The selected symbols follow the pointer while dragged.
    void MoveSelectionTo(int x, int y);
    // The selection frame: begun, dragged, and its symbols selected.
    void StartBand(int x, int y);
    void TrackBand(int x, int y);
    int FinishBand();

    // --- clipboard and selection -----------------------------------------------------
    void CopySelection();
    // Copies the selection and deletes it, one undo step.
    void CutSelection();
    void SelectAll();
    void ClearSelection();
    void Select(ObjectId id, bool clearFirst, int x, int y);
    // The number of selected ids when the id is selected, else 0.
    int IsSelected(ObjectId id) const;

    // --- history ------------------------------------------------------------------------
    void RecordStep(RECORDS step);
    void ClearHistory();

    // --- file commands -----------------------------------------------------------------
    int NewChart();
    void ResetChart();
    int OpenChart(REPORT_HEADER& report);
    // Opens the chart at path as the open command does once the pupil chose
    // it (a chart named on the command line): no file dialog.
    int OpenChartAt(const std::string& path, REPORT_HEADER& report);
    int SaveChart(const REPORT_HEADER& report);
    int SaveChartAs(const REPORT_HEADER& report);
    // Puts a recovered chart in place of the current one, unsaved, under the
    // file name it had (untitled when `path` is empty), so that save writes
    // where the pupil expects. Refused, with the chart and the header left
    // empty, when the chart document cannot be read.
    FileResult RestoreChart(std::string_view chartText, const std::string& path,
                            REPORT_HEADER& report);

private:
    void ReadChartAt(const std::string& path, REPORT_HEADER& report);
    class ChangeScope;
    struct Observed;

    RECORDS NewStep() const;
    Observed Observe() const;
    void Notify(const Observed& before);
    void LogLineAdded();
    // Shows a notice of the chart; the chart's lock is released by then.
    void Show(const std::optional<Notice>& notice);
    // Records objects created by one edit as one undo step.
    void RecordCreation(const std::vector<ObjectId>& ids);
    // Records a deletion, with the address entries to claim back on undo.
    void RecordDeletion(DeleteResult deleted);
    void MarkDirty();
    // Writes the file and, when that worked, makes it the document's file.
    int WriteDocument(const std::string& path, const REPORT_HEADER& report, bool adoptPath);
    FileDialogSpec ChartFileDialog(const char* initialName) const;

    CFlowObjectManager chart_;
    CMessageArea log_;
    CHistorys history_;
    CMachineData machineData_;
    IPrompts& prompts_;
    ISettingsDialogs* dialogs_ = nullptr;
    IScrollPort* scroll_ = nullptr;
    const AtomicFileOps* fileOps_ = &SystemFileOps();

    std::vector<IContextObserver*> observers_;
    int scopeDepth_ = 0;                    // context operations under way
    std::vector<std::string> pendingLines_; // log lines to tell once the operation ends

    int untitled_ = 1;
    int dirty_ = 0;
    std::uint64_t revision_ = 0;
    std::string folder_;
    std::string fileName_;
};

} // namespace vok
