/*
 * Loads small tables from a temporary folder and checks what BaseCSV makes of their bytes: counts,
 * single cells, a failed load and the row view. Row 0 is the header line, so data starts at row 1,
 * and get takes a column, by position or header name, before the row. Table counts its onLoadEnd
 * calls, which shows whether a load went through.
 */
#include "common/TempDir.h"
#include "engine/log.h"
#include "quorin/BaseCSV.h"

#include <gtest/gtest.h>

namespace
{
struct Table : quorin::BaseCSV
{
    int loads = 0;
    void onLoadEnd() override { ++loads; }
};

struct Case
{
    const char* what;
    const char* bytes;
    // Here rows counts line ends, header included: a,b\n1,2 has one, so it gives 1 row and a soft
    // assert for the unfinished line.
    int cols, rows, asserts;
};

const Case kCases[] = {
    {"CR LF lines", "a,b\r\n1,2\r\n", 2, 2, 0},      {"last line without line end", "a,b\n1,2", 2, 1, 1},
    {"extra cell dropped", "a,b\n1,2,3\n", 2, 2, 1}, {"short row", "a,b\n1\n", 2, 2, 0},
    {"lone CR is data", "x\ry,z\n", 2, 1, 0},        {"row ending in a comma", "a,b\n1,2,\n", 2, 2, 1},
    {"no line end at all", "a,b", 2, 0, 1},
};
} // namespace

TEST(Csv, CountsColumnsRowsAndDroppedCells)
{
    for (const Case& c : kCases)
    {
        TempDir dir;
        dir.write("t.csv", c.bytes);
        // The count outlives a table, so without the reset a case would also see the asserts of
        // those before it.
        engine::resetSoftAssertCount();
        Table t;
        t.load("t.csv");
        EXPECT_EQ(t.columns(), c.cols) << c.what;
        EXPECT_EQ(t.rows(), c.rows) << c.what;
        EXPECT_EQ(engine::softAssertCount(), c.asserts) << c.what;
        EXPECT_EQ(t.loads, 1) << c.what;
    }
}

TEST(Csv, CellsByNameAndPosition)
{
    TempDir dir;
    dir.write("t.csv", "a,b\r\n1,2\r\n");
    Table t;
    t.load("t.csv");
    EXPECT_STREQ(t.get("b", 1), "2");
    EXPECT_STREQ(t.get(1, 0), "b");
    EXPECT_EQ(t.get("c", 1), nullptr);
    EXPECT_EQ(t.get(0, 2), nullptr);
    EXPECT_EQ(t.get(-1, 0), nullptr);
}

TEST(Csv, EdgeCellsHoldWhatTheFileSays)
{
    TempDir dir;
    dir.write("cr.csv", "x\ry,z\n");
    dir.write("dup.csv", "id,id\n5,6\n");
    dir.write("empty.csv", "a,b,c\n,,\n");
    dir.write("blank.csv", "a,b\n1,2\n\n3,4\n");
    dir.write("short.csv", "a,b\n1\n");
    Table cr, dup, empty, blank, shortRow;
    cr.load("cr.csv");
    dup.load("dup.csv");
    empty.load("empty.csv");
    blank.load("blank.csv");
    shortRow.load("short.csv");
    EXPECT_STREQ(cr.get(0, 0), "x\ry");
    EXPECT_STREQ(cr.get("z", 0), "z");
    EXPECT_STREQ(dup.get("id", 1), "5");
    for (int c = 0; c < 3; ++c) EXPECT_STREQ(empty.get(c, 1), "") << c;
    // The blank line is still row 2, with one empty cell and no column 1, so 3,4 becomes row 3.
    EXPECT_STREQ(blank.get(0, 2), "");
    EXPECT_EQ(blank.get(1, 2), nullptr);
    EXPECT_STREQ(blank.get("b", 3), "4");
    EXPECT_EQ(shortRow.get(1, 1), nullptr);
}

TEST(Csv, UnreadableFileChangesNothing)
{
    TempDir dir;
    dir.write("t.csv", "a\n1\n");
    Table t;
    t.load("t.csv");
    // The failed load neither calls onLoadEnd nor clears the rows of the first.
    t.load("missing.csv");
    EXPECT_EQ(t.loads, 1);
    EXPECT_STREQ(t.get("a", 1), "1");
}

TEST(Csv, RowViewIsSafeOnMissingCells)
{
    TempDir dir;
    dir.write("t.csv", "id,name,rate\n7,关羽,1.5\n8\n");
    Table t;
    t.load("t.csv");
    // Row 2 has one cell of three and row 9 is past the end; a missing number reads as 0, or as
    // the caller's default such as -3.
    quorin::CsvRow full = t.row(1), part = t.row(2), none = t.row(9);
    EXPECT_EQ(full.integer("id"), 7);
    EXPECT_EQ(full.text("name"), "关羽");
    EXPECT_DOUBLE_EQ(full.real("rate"), 1.5);
    EXPECT_EQ(part.text("name"), "");
    EXPECT_EQ(part.integer("rate", -3), -3);
    EXPECT_EQ(none.integer("id"), 0);
    EXPECT_EQ(full.integer("nosuch"), 0);
}
