#pragma once
// The three fixed name tables of the robot's object code: symbol names,
// flow-object type names and function-object names, each giving its number.
// The names and their order are the instruction set's (isa::kSymbolNames,
// isa::kTypes).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

struct NameEntry {
    std::string name;
    std::int32_t index = -1;
    friend bool operator==(const NameEntry&, const NameEntry&) = default;
};

class QEVANameTable {
public:
    virtual ~QEVANameTable() = default;
    // Exact, case-sensitive match; an unknown name comes back unchanged with
    // index -1. Never fails, never adds.
    NameEntry lookup(const std::string& name) const;
    // lookup(name).index, without a copy of the name.
    std::int32_t IndexOf(std::string_view name) const;

protected:
    explicit QEVANameTable(std::vector<NameEntry> entries);

private:
    // The entry of a name, or null.
    const NameEntry* Find(std::string_view name) const;

    std::vector<NameEntry> entries_;
    // Open addressing over the entries: a chart file asks for a few hundred
    // names, so the lookup is kept short.
    std::vector<std::int32_t> slots_; // index into entries_, -1 for none
};

class QEVASymbolTable final : public QEVANameTable {
public:
    QEVASymbolTable();
};

class QEVAFlowObjNameTable final : public QEVANameTable {
public:
    QEVAFlowObjNameTable();
};

class QEVAFuncObjNameTable final : public QEVANameTable {
public:
    QEVAFuncObjNameTable();
};

// The three tables together, as the chart and the file reader use them.
struct NameTables {
    QEVASymbolTable symbols;
    QEVAFlowObjNameTable flowObjects;
    QEVAFuncObjNameTable funcObjects;
};

} // namespace vok
