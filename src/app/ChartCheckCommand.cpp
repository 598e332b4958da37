/*
 * Checks the context's chart, marks each finding's symbol on the work area, and writes the
 * findings and a summary into the log. It keeps a map from each logged finding line to its symbol,
 * so a double click in the message area can bring that symbol back into view. Run always writes to
 * the log; RunBeforeTransfer writes nothing for a clean chart.
 */
#include "app/ChartCheckCommand.h"

#include <algorithm>

#include "app/MessageAreaView.h"
#include "check/ChartCheck.h"
#include "document/EditorContext.h"
#include "editor/WorkArea.h"
#include "model/FlowObjects.h"

namespace vok {

ChartCheckCommand::ChartCheckCommand(ChartCheckPanes panes, QObject* parent)
    : QObject(parent), panes_(std::move(panes)) {
    // This object is the connection's context, so the slot stops being called once the command is
    // destroyed.
    connect(&panes_.messages, &CMessageAreaView::lineDoubleClicked, this,
            [this](const QString& line) { ShowFindingOf(line); });
}

std::vector<check::Finding> ChartCheckCommand::Run() {
    std::vector<check::Finding> findings = CheckAndMark();
    List(findings);
    panes_.context.Log().AddLine(check::FindingsSummary(findings));
    return findings;
}

std::vector<check::Finding> ChartCheckCommand::RunBeforeTransfer() {
    std::vector<check::Finding> findings = CheckAndMark();
    if (!findings.empty()) {
        List(findings);
        panes_.context.Log().AddLine(check::FindingsSummary(findings));
    }
    return findings;
}

std::vector<check::Finding> ChartCheckCommand::CheckAndMark() {
    std::vector<check::Finding> findings = check::CheckChart(panes_.context.Chart());
    std::vector<FindingMark> marks;
    for (const check::Finding& f : findings)
        if (f.symbol != 0)
            marks.push_back({f.symbol, f.level == check::Level::Error});
    panes_.workArea.SetFindingMarks(std::move(marks));
    return findings;
}

void ChartCheckCommand::List(const std::vector<check::Finding>& findings) {
    // Lines the log has let go of can no longer be clicked.
    const auto& shown = panes_.context.Log().Lines();
    std::erase_if(symbolOfLine_, [&](const auto& entry) {
        return std::find(shown.begin(), shown.end(), entry.first) == shown.end();
    });
    for (const check::Finding& f : findings) {
        const std::string line = check::FindingLine(f);
        if (f.symbol != 0)
            symbolOfLine_[line] = f.symbol;
        panes_.context.Log().AddLine(line);
    }
}

bool ChartCheckCommand::ShowFindingOf(const QString& line) {
    const auto found = symbolOfLine_.find(line.toStdString());
    if (found == symbolOfLine_.end())
        return false;
    const std::shared_ptr<IFLOWOBJECT> symbol = panes_.context.Chart().FindObject(found->second);
    // A line can outlive its symbol: if the symbol is gone from the chart or only marked deleted,
    // this returns false and nothing is selected.
    if (!symbol || symbol->Deleted())
        return false;
    // Selection is shown in the normal view only.
    panes_.showNormalView();
    return panes_.workArea.ShowSymbol(found->second);
}

} // namespace vok
