#include "model/NameTables.h"

namespace vok {

const char* const kFlowObjectNames[21] = {
    "start_flow", "end_flow",    "op_fwd",      "op_back",     "op_rturn",    "op_lturn",
    "op_rtwist",  "op_ltwist",   "op_brturn",   "op_blturn",   "op_stop",     "op_sensor1",
    "op_sensor2", "op_sensor31", "op_sensor41", "op_sensor32", "op_sensor42", "op_sensor5",
    "op_sensor6", "loop_begin",  "loop_end",
};

QEVANameTable::QEVANameTable(const std::vector<NameEntry>& entries) {
    for (const auto& e : entries)
        map_.emplace(e.name, e);
}

NameEntry QEVANameTable::lookup(const std::string& name) const {
    auto it = map_.find(name);
    if (it == map_.end())
        return {name, -1};
    return it->second;
}

QEVASymbolTable::QEVASymbolTable()
    : QEVANameTable({{"端子", 0},
                     {"処理", 1},
                     {"判断", 2},
                     {"ループ端", 3},
                     {"定義済み処理", 4},
                     {"並列処理", 5}}) {}

namespace {
// The flow-object names numbered after the entries of `prefix`.
std::vector<NameEntry> FlowNames(std::vector<NameEntry> prefix) {
    const auto offset = static_cast<std::int32_t>(prefix.size());
    for (std::int32_t i = 0; i < 21; ++i)
        prefix.push_back({kFlowObjectNames[i], i + offset});
    return prefix;
}
} // namespace

QEVAFlowObjNameTable::QEVAFlowObjNameTable() : QEVANameTable(FlowNames({})) {}

// "nop" first, then the flow-object names, each one place further on.
QEVAFuncObjNameTable::QEVAFuncObjNameTable() : QEVANameTable(FlowNames({{"nop", 0}})) {}

} // namespace vok
