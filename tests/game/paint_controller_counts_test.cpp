/*
 * Tests the gameplay counts that PaintController records through GameplayCounters: which rows each
 * operation adds and at which stage. Each case builds a fresh fixture with consent on and an
 * activity opened and started. It runs the preparation, drains the counters to discard what that
 * counted, then runs the operation and compares the drained rows with the case's list. Stage reads
 * acted, progressed or completed. first_action appears only on the attempt's first counted input,
 * and progress only on its first correctly painted cell.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "paint_fixture.h"

namespace tinterra::test {
namespace {

// Every count an operation of the controller makes, with counting on: each case prepares a fresh
// attempt, drains what the preparation counted, runs one operation and lists the rows it made as
// "measure|stage|control=value" in the order they were created.
struct CountCase {
    const char* name;
    std::vector<std::string> rows;  // the picture
    // Brings the attempt to a state; its rows are drained before operation runs.
    std::function<void(PaintController&)> prepare;
    std::function<void(PaintController&)> operation;
    std::vector<std::string> counted;
};

// drain empties the counters and returns their rows. Each row is flattened to
// "measure|stage|control=value", with value read as a 64-bit integer.
std::vector<std::string> drained(GameplayCounters& counters) {
    std::vector<std::string> rows;
    for (const auto& row : counters.drain())
        rows.push_back(row["measure"].get<std::string>() + "|" + row["stage"].get<std::string>() + "|" +
                       row["control"].get<std::string>() + "=" +
                       std::to_string(row["value"].get<std::int64_t>()));
    return rows;
}

// Columns 0–1 are colour 0 and columns 2–3 colour 1. Colour 0 starts selected, so (0, 0) is a
// right cell and (2, 0) a wrong one.
const std::vector<std::string> twoColours = {"0011", "0011"};
const auto nothing = [](PaintController&) {};
// A first press on a wrong cell: the attempt has acted but has not progressed.
const auto actedWithoutProgress = [](PaintController& c) { c.strokeStart(2, 0); };
const auto progressed = [](PaintController& c) { c.strokeStart(0, 0); };
// A NaN coordinate; a drag with it counts nothing.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

TEST(PaintControllerCounts, EachOperationCountsItsRows) {
    // A press off the grid or a drag still counts first_action. A drag adds no control_use row.
    // Nothing is counted for a drag with the bucket, a NaN coordinate, a refused selection or tool
    // choice, or input after the picture is done.
    const CountCase cases[] = {
        {"the first brush press on a right cell",
         twoColours,
         nothing,
         [](PaintController& c) { c.strokeStart(0, 0); },
         {"first_action|acted|none=1", "control_use|acted|draw=1", "progress|progressed|none=1"}},
        {"a brush press on a wrong cell",
         twoColours,
         nothing,
         [](PaintController& c) { c.strokeStart(2, 0); },
         {"first_action|acted|none=1", "control_use|acted|draw=1"}},
        {"a brush press on a painted cell",
         twoColours,
         progressed,
         [](PaintController& c) { c.strokeStart(0, 0); },
         {"control_use|progressed|draw=1"}},
        {"a press off the grid",
         twoColours,
         nothing,
         [](PaintController& c) { c.strokeStart(-1, 7); },
         {"first_action|acted|none=1", "control_use|acted|draw=1"}},
        {"an eraser press",
         twoColours,
         [](PaintController& c) { c.setTool(Tool::eraser); },
         [](PaintController& c) { c.strokeStart(2, 0); },
         {"control_use|acted|erase=1"}},
        {"a bucket press that fills",
         twoColours,
         [](PaintController& c) { c.setTool(Tool::bucket); },
         [](PaintController& c) { c.strokeStart(0, 0); },
         {"control_use|acted|fill=1", "progress|progressed|none=1"}},
        {"a drag that paints after a wrong press",
         twoColours,
         actedWithoutProgress,
         [](PaintController& c) { c.strokeMove(2.5, 0.5, 0.5, 1.5); },
         {"progress|progressed|none=1"}},
        {"a drag as the very first input",
         twoColours,
         nothing,
         [](PaintController& c) { c.strokeMove(2.5, 0.5, 3.5, 0.5); },
         {"first_action|acted|none=1"}},
        {"a drag with the bucket",
         twoColours,
         [](PaintController& c) { c.setTool(Tool::bucket); },
         [](PaintController& c) { c.strokeMove(0.5, 0.5, 1.5, 0.5); },
         {}},
        {"a drag with a coordinate that is not a number",
         twoColours,
         nothing,
         [](PaintController& c) { c.strokeMove(notANumber, 0.5, 1.5, 0.5); },
         {}},
        {"the press that completes the picture",
         {"0"},
         nothing,
         [](PaintController& c) { c.strokeStart(0, 0); },
         {"first_action|acted|none=1", "control_use|acted|draw=1", "progress|progressed|none=1",
          "activity_complete|completed|none=1"}},
        {"the bucket fill that completes the picture after progress",
         {"01"},
         progressed,
         [](PaintController& c) {
             // Choosing the bucket and the fill press both count under fill; the single expected
             // row with value 2 shows they share one row. No progress row appears because the
             // preparation already progressed.
             c.setTool(Tool::bucket);
             c.strokeStart(1, 0);
         },
         {"control_use|progressed|fill=2", "activity_complete|completed|none=1"}},
        {"a press after the picture is done",
         {"0"},
         progressed,
         [](PaintController& c) { c.strokeStart(0, 0); },
         {}},
        {"selecting another colour",
         twoColours,
         nothing,
         [](PaintController& c) { c.select(1); },
         {"first_action|acted|none=1", "control_use|acted|colour=1"}},
        {"selecting the selected colour", twoColours, nothing, [](PaintController& c) { c.select(0); }, {}},
        {"selecting a colour outside the palette",
         twoColours,
         nothing,
         [](PaintController& c) { c.select(4); },
         {}},
        {"switching to the eraser",
         twoColours,
         nothing,
         [](PaintController& c) { c.setTool(Tool::eraser); },
         {"first_action|acted|none=1", "control_use|acted|erase=1"}},
        {"switching the active eraser off",
         twoColours,
         [](PaintController& c) { c.setTool(Tool::eraser); },
         [](PaintController& c) { c.setTool(Tool::eraser); },
         {"control_use|acted|brush=1"}},
        {"asking for the bucket without charges",
         {"0123"},
         [](PaintController& c) {
             // Three one-cell fills on colours 0, 1 and 2 use all three charges. Each fill returns
             // to the brush, so the bucket is chosen again before every press.
             for (int cell = 0; cell < 3; ++cell) {
                 c.setTool(Tool::bucket);
                 c.strokeStart(cell, 0);
             }
         },
         [](PaintController& c) { c.setTool(Tool::bucket); },
         {}},
        {"finding the next cell",
         twoColours,
         nothing,
         [](PaintController& c) { c.findNext(0, 0); },
         {"first_action|acted|none=1", "control_use|acted|help=1"}},
        {"finding the next cell when every cell is painted",
         {"0"},
         progressed,
         [](PaintController& c) { EXPECT_EQ(c.findNext(0, 0), std::nullopt); },
         {"control_use|completed|help=1"}},
    };
    for (const CountCase& test : cases) {
        // Labels any failure inside the loop with the case name.
        SCOPED_TRACE(test.name);
        PaintFixture f;
        // The fixture's counters start with consent off, so consent is given and an activity
        // opened and started before the controller is built.
        f.counters.setConsent(true);
        f.counters.open("picture-chick-01");
        f.counters.start();
        // Palette of 4 covers the colour indices of "0123"; select(4) falls outside it.
        PaintController& c = f.make(pictureFromRows(test.rows, 4));
        test.prepare(c);
        // Discards rows from construction and preparation, so only the operation's rows are
        // compared.
        f.counters.drain();
        test.operation(c);
        EXPECT_EQ(drained(f.counters), test.counted);
    }
}

}  // namespace
}  // namespace tinterra::test
