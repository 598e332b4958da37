#pragma once
// The chart checks in the window. The tools menu's check and the check
// before a flowchart transfer list the findings in the message area, one
// line each as vok-cli check words them, and put a sign beside each symbol
// on the work area; a double click on a finding's line in the message area
// selects its symbol and brings it into view. Checking changes neither the
// chart nor its history.

#include <QObject>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "check/Finding.h"

namespace vok {

class CDlgWorkArea;
class CEditorContext;
class CMessageAreaView;

struct ChartCheckPanes {
    CEditorContext& context;
    CDlgWorkArea& workArea;
    CMessageAreaView& messages;
    // Switches the work area to the normal view as the view menu does, when
    // the whole view is shown.
    std::function<void()> showNormalView;
};

class ChartCheckCommand : public QObject {
    Q_OBJECT

public:
    ChartCheckCommand(ChartCheckPanes panes, QObject* parent = nullptr);

    // The tools menu's check: every finding, then a summary line.
    std::vector<check::Finding> Run();
    // Before a flowchart transfer: the findings and a summary line; nothing
    // at all for a chart without trouble, so a good chart is sent as ever.
    std::vector<check::Finding> RunBeforeTransfer();
    // A line of the message area: when it is a finding about a symbol still
    // on the chart, the symbol is selected alone and shown (true).
    bool ShowFindingOf(const QString& line);

private:
    std::vector<check::Finding> CheckAndMark();
    void List(const std::vector<check::Finding>& findings);

    ChartCheckPanes panes_;
    // Which symbol each finding's line names, for the lines still shown.
    std::map<std::string, ObjectId> symbolOfLine_;
};

} // namespace vok
