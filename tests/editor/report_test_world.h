#pragma once
// An editor context on fresh process-wide objects for the report page's
// Qt tests, with prompts that record every message box and whether the
// chart's lock was held when it came.

#include <string>
#include <vector>

#include "document/EditorContext.h"
#include "model/NameTables.h"
#include "model/Prompts.h"
#include "model/QEVAAddrGenerator.h"
#include "model/UidGenerator.h"

namespace vok::testing {

class RecordingPrompts final : public IPrompts {
public:
    struct Shown {
        std::string text;
        MessageIcon icon = MessageIcon::None;
    };
    std::vector<Shown> messages;
    int shownUnderChartLock = 0; // must stay 0: a box would keep the worker waiting
    const ChartLock* watched = nullptr;

    void MessageBox(const std::string& text, MessageIcon icon) override {
        Note();
        messages.push_back({text, icon});
    }
    bool AskYesNo(const std::string&) override {
        Note();
        return false;
    }
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec&) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec&) override { return {}; }

private:
    void Note() {
        if (watched && watched->HeldByThisThread())
            ++shownUnderChartLock;
    }
};

struct ReportWorld {
    ReportWorld() {
        prompts.watched = &context.Chart().Lock();
        context.Log().Bind();
    }
    ReportWorld(const ReportWorld&) = delete;
    ReportWorld& operator=(const ReportWorld&) = delete;

    UidGenerator ids;
    QEVAAddrGenerator addresses;
    NameTables names;
    RecordingPrompts prompts;
    CEditorContext context{ChartServices{ids, addresses, names}, prompts};
};

} // namespace vok::testing
