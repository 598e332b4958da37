/*
 * Checks NameTables' three tables. lookup returns the name with its index and IndexOf returns the
 * index alone, and each table numbers its names on its own. A name the table lacks comes back
 * exactly as given, with -1.
 */
#include <gtest/gtest.h>

#include "model/NameTables.h"

using vok::NameEntry;
using vok::NameTables;

TEST(NameTables, LookupGivesEachTablesOwnNumber) {
    NameTables t;
    struct Case {
        const vok::QEVANameTable& table;
        std::string name;
        int index;
    };
    // The same name can sit at different places in different tables. "nop" is missing from
    // flowObjects but stands first in funcObjects.
    const Case cases[] = {
        {t.flowObjects, "op_fwd", 2},
        {t.funcObjects, "op_fwd", 3},
        {t.flowObjects, "start_flow", 0},
        {t.funcObjects, "start_flow", 1},
        {t.flowObjects, "op_rtwist", 6},
        {t.flowObjects, "op_brturn", 8},
        {t.flowObjects, "op_sensor42", 16},
        {t.funcObjects, "loop_end", 21},
        {t.flowObjects, "nop", -1},
        {t.funcObjects, "nop", 0},
        {t.symbols, "端子", 0},
        {t.symbols, "ループ端", 3},
        {t.symbols, "定義済み処理", 4},
        {t.symbols, "並列処理", 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.table.lookup(c.name), (NameEntry{c.name, c.index})) << c.name;
        EXPECT_EQ(c.table.IndexOf(c.name), c.index) << c.name;
    }
}

TEST(NameTables, UnknownNamesComeBackUnchangedWithMinusOne) {
    NameTables t;
    // Matching is exact: a different case, a leading or trailing space, or the empty string finds
    // nothing in any table.
    for (std::string name : {"OP_FWD", " op_fwd", "", "op_fwd ", "判断 "}) {
        EXPECT_EQ(t.flowObjects.lookup(name), (NameEntry{name, -1}));
        EXPECT_EQ(t.funcObjects.lookup(name), (NameEntry{name, -1}));
        EXPECT_EQ(t.symbols.lookup(name), (NameEntry{name, -1}));
        EXPECT_EQ(t.flowObjects.IndexOf(name), -1);
        EXPECT_EQ(t.funcObjects.IndexOf(name), -1);
        EXPECT_EQ(t.symbols.IndexOf(name), -1);
    }
}
