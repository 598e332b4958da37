#include "model/NameTables.h"

#include "instructions/InstructionSet.h"

namespace vok {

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

namespace {

std::vector<NameEntry> SymbolNames() {
    std::vector<NameEntry> entries;
    for (std::int32_t i = 0; i < isa::SYMBOL_NAME_COUNT; ++i)
        entries.push_back({std::string(isa::kSymbolNames[static_cast<std::size_t>(i)]), i});
    return entries;
}

// The flow-object type names numbered after the entries of `prefix`.
std::vector<NameEntry> FlowNames(std::vector<NameEntry> prefix) {
    const auto offset = static_cast<std::int32_t>(prefix.size());
    for (std::int32_t i = 0; i < isa::TYPE_COUNT; ++i)
        prefix.push_back(
            {std::string(isa::kTypes[static_cast<std::size_t>(i)].typeName), i + offset});
    return prefix;
}

} // namespace

QEVASymbolTable::QEVASymbolTable() : QEVANameTable(SymbolNames()) {}

QEVAFlowObjNameTable::QEVAFlowObjNameTable() : QEVANameTable(FlowNames({})) {}

// "nop" first, then the flow-object names, each one place further on.
QEVAFuncObjNameTable::QEVAFuncObjNameTable() : QEVANameTable(FlowNames({{"nop", 0}})) {}

} // namespace vok
