#pragma once
// The one object that all panes of the editor share: the chart, the edit
// history, the message log, the machine-code buffer, the state of the open
// document and the view state that the work area, the palette and the main
// window keep between them. Every change to the chart made through it is
// recorded for undo and marks the document as changed.
//
// Used from the user-interface thread; the transfer worker only reads the
// chart under the chart's lock and the machine-code buffer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codegen/MachineData.h"
#include "document/AtomicFile.h"
#include "document/DocumentTexts.h"
#include "document/History.h"
#include "document/MessageArea.h"
#include "document/ReportHeader.h"
#include "document/WindowPort.h"
#include "model/FlowObjectManager.h"
#include "model/Geometry.h"
#include "model/Prompts.h"

namespace vok {

class ISettingsDialogs;

// printf-style formatting of texts into a message.
std::string FormatText(const char* format, const std::string& a);

// Splits a chosen path into the folder (with its trailing separator) and the
// file name; the folder is empty when the path has no separator.
void SplitDocumentPath(const std::string& path, std::string& folder, std::string& fileName);

class CEditorContext {
public:
    // Symbol kind of each palette position, top to bottom.
    static constexpr int PALETTE_ITEM_COUNT = 14;
    static int PaletteItemKind(int index); // -1 outside 0..13

    // The chart works with the process-wide id pool, address table, name
    // tables and prompts; the window port may be attached later.
    explicit CEditorContext(ChartServices services, IWindowPort* window = nullptr);
    ~CEditorContext();
    CEditorContext(const CEditorContext&) = delete;
    CEditorContext& operator=(const CEditorContext&) = delete;

    // The context of the running application, null when none was created.
    static CEditorContext* Instance();
    // The application registers its one context here at start-up and
    // unregisters it (nullptr) before destroying it.
    static void SetInstance(CEditorContext* context);

    void SetWindowPort(IWindowPort* window);
    void SetSettingsDialogs(ISettingsDialogs* dialogs) { chart_.SetSettingsDialogs(dialogs); }
    // The system calls that saving goes through (the real ones by default).
    void SetFileOps(const AtomicFileOps& ops) { fileOps_ = &ops; }

    CFlowObjectManager& Chart() { return chart_; }
    const CFlowObjectManager& Chart() const { return chart_; }
    const CHistorys& History() const { return history_; }
    CMessageArea& Log() { return log_; }
    const CMessageArea& Log() const { return log_; }
    CMachineData& MachineData() { return machineData_; }
    IPrompts& Prompts() const { return chart_.Services().prompts; }

    // --- document state ----------------------------------------------------------
    int Untitled() const { return untitled_; }
    int Dirty() const { return dirty_; }
    const std::string& Folder() const { return folder_; }
    const std::string& FileName() const { return fileName_; }
    std::string DocumentPath() const { return folder_ + fileName_; }
    // The title text of the main window for the current document state.
    std::string Title() const;
    void UpdateTitle();

    // --- edit operations, each recorded for undo ----------------------------------
    // 0 when the item was taken (or -1 cleared it); 1 symbol limit, 2 second
    // start or end, 3 loop limit, each after its message box.
    int SelectPaletteItem(int index);
    ObjectId PlaceSymbol(int kind, int x, int y);
    // The ids deleted (empty when nothing was selected).
    std::vector<ObjectId> DeleteSelected();
    // 1 when the pupil confirmed a change of the symbol's settings.
    int ChangeSettings(ObjectId id);
    ObjectId CompleteLine(ObjectId endId, int x, int y);
    void StartMove();
    int CompleteMove();
    // Pastes at the given grid point, or one cell off the copied objects when
    // no target is given. Returns the pasted ids.
    std::vector<ObjectId> Paste(std::optional<Point> target = std::nullopt);
    int Undo();

    // --- forwarded to the chart -----------------------------------------------------
    int AddLinePoint(int x, int y);
    void ClearSelection() { chart_.ClearSelection(); }
    void Select(ObjectId id, bool clearFirst, int x, int y) { chart_.Select(id, clearFirst, x, y); }
    // The number of selected ids when the id is selected, else 0.
    int IsSelected(ObjectId id) const;

    // --- history ------------------------------------------------------------------------
    void RecordStep(RECORDS step);
    void ClearHistory();

    // --- file commands -----------------------------------------------------------------
    int NewChart();
    void ResetChart();
    int OpenChart(REPORT_HEADER& report);
    int SaveChart(const REPORT_HEADER& report);
    int SaveChartAs(const REPORT_HEADER& report);

    // --- view state shared by the panes -------------------------------------------------
    int wholeView = 0; // 0 normal view, 1 whole view
    int mouseMode = 0; // 0 idle, 1 moving, 2 framing, 3 linking
    int statusBarHeight = 0;
    int scrollX = 0;      // first visible column
    int scrollY = 0;      // first visible row
    int selectedPage = 0; // 0 flowchart, 1 robot settings, 2 report
    int windowSizeSet = 0;
    int windowWidth = 1024;
    int windowHeight = 768;
    int paletteCurrentItem = -1; // palette item being dragged, -1 for none
    int paletteDragging = 0;     // 1 while a palette symbol is dragged
    Rect dragClipRect;           // screen area a palette drag is confined to

private:
    RECORDS NewStep() const;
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
    IWindowPort* window_ = nullptr;
    const AtomicFileOps* fileOps_ = &SystemFileOps();

    int untitled_ = 1;
    int dirty_ = 0;
    std::string folder_;
    std::string fileName_;
};

} // namespace vok
