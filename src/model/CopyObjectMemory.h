#pragma once
// The chart's own clipboard: deep copies of the copied symbols and lines.
// The system clipboard is not used, so copies live as long as the program.

#include <map>
#include <vector>

#include "model/FlowTypes.h"

namespace vok {

class CopyObjectMemory {
public:
    virtual ~CopyObjectMemory() = default;

    void Clear();
    void AddSymbol(const FLOW_RECORD& record);
    void AddLine(const LINE_RECORD& record) { lines_.push_back(record); }

    // A clipboard holding only lines counts as empty.
    bool IsEmpty() const { return symbols_.empty(); }
    const std::vector<FLOW_RECORD>& Symbols() const { return symbols_; }
    const std::vector<LINE_RECORD>& Lines() const { return lines_; }
    int Starts() const { return starts_; }
    int Ends() const { return ends_; }
    int LoopBegins() const { return loopBegins_; }
    int LoopEnds() const { return loopEnds_; }

    std::map<ObjectId, ObjectId>& IdMap() { return idMap_; }

private:
    std::map<ObjectId, ObjectId> idMap_;
    std::vector<FLOW_RECORD> symbols_;
    std::vector<LINE_RECORD> lines_;
    int starts_ = 0;
    int ends_ = 0;
    int loopBegins_ = 0;
    int loopEnds_ = 0;
};

} // namespace vok
