/*
 * Builds fixed name-to-number tables from the instruction set's name lists and answers exact
 * lookups through an open-addressed hash index over them. The constructor keeps the entries in
 * order and fills a power-of-two slot array with entry positions. Lookups probe linearly from the
 * name's hash until the name or an empty slot turns up. The derived tables differ only in which
 * entries they pass in and how those are numbered.
 */
#include "model/NameTables.h"

#include <utility>

#include "instructions/InstructionSet.h"

namespace vok {

namespace {

std::size_t HashOf(std::string_view name) {
    // FNV-1a: names are a few bytes long.
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

} // namespace

QEVANameTable::QEVANameTable(std::vector<NameEntry> entries) : entries_(std::move(entries)) {
    std::size_t size = 16;
    // The slot count is a power of two, at least 16 and at least twice the entry count: 20 entries
    // go 16, 32, 64. At least half the slots therefore stay empty, so every probe loop reaches a
    // -1 slot and ends.
    while (size < 2 * entries_.size())
        size *= 2;
    slots_.assign(size, -1);
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        // Find sees only the entries inserted so far, so a repeated name keeps its earlier entry
        // and the later one is never indexed.
        if (Find(entries_[e].name))
            continue; // the first entry of a name is the one found
        // Because size is a power of two, masking with size - 1 gives the remainder of the hash by
        // size.
        std::size_t i = HashOf(entries_[e].name) & (size - 1);
        while (slots_[i] >= 0)
            i = (i + 1) & (size - 1);
        slots_[i] = static_cast<std::int32_t>(e);
    }
}

const NameEntry* QEVANameTable::Find(std::string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    // The probe ends at the first -1 slot, which the half-empty sizing guarantees exists.
    for (std::size_t i = HashOf(name) & mask; slots_[i] >= 0; i = (i + 1) & mask) {
        const NameEntry& e = entries_[static_cast<std::size_t>(slots_[i])];
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

NameEntry QEVANameTable::lookup(const std::string& name) const {
    const NameEntry* e = Find(name);
    // An unknown name comes back with the spelling it was asked with.
    return e ? *e : NameEntry{name, -1};
}

std::int32_t QEVANameTable::IndexOf(std::string_view name) const {
    const NameEntry* e = Find(name);
    return e ? e->index : -1;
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
    // Each type name is numbered by its position plus the prefix length. With the prefix {"nop",
    // 0} the offset is 1, so type 0 gets 1.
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
