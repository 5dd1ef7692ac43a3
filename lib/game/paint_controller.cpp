/*
 * Applies the rules of painting to the picture's first frame, keeping per cell a painted flag and
 * any wrong colour, and per colour the painted count and the centres of painted cells. The
 * constructor validates the picture, sizes every buffer to its final length, optionally restores
 * saved progress, then picks a selected colour and starts the effects clock; the play timer waits
 * for startTimer. The input methods mutate state, send paint events synchronously to onEvent
 * through emitEvent, then emit changed. Correct brush paint and bucket fills both end in
 * afterPaint, which awards colour bonuses and calls finish once every cell is done; toProgress
 * writes exactly what restoreFrom checks.
 */
#include "game/paint_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analytics/gameplay_counters.h"
#include "game/grid_traversal.h"
#include "game/picture_fingerprint.h"
#include "game/scoring.h"
#include "platform/errors.h"
#include "state/picture_progress.h"
#include "state/run_id.h"

namespace tinterra {
namespace {

constexpr std::uint8_t kEmpty = pixfmt::kEmptyCell;
// Marks a cell with no wrong paint; restore rejects any other value not below the palette size.
constexpr std::uint8_t kNoWrong = 255;

const char* const kMismatch = "Saved painting does not match this picture";
const char* const kInvalidCell = "Saved painting has an invalid cell";
const char* const kInvalidCount = "Invalid painted cell count";

}  // namespace

PaintController::PaintController(GameplayCounters& gameplayCounters,
                                 std::shared_ptr<const pixfmt::PixPicture> picture,
                                 const PictureProgress* restore, const Clock& timeSource)
    : counters(gameplayCounters), pix(std::move(picture)), clock(timeSource), playTimer(timeSource) {
    // Thrown before any state is set up.
    if (!pix || pix->frames.empty()) throw ArgumentError("A picture needs a frame to be painted");
    const pixfmt::PixFrame& frame = pix->frames.front();
    columns = frame.width;
    rows = frame.height;
    perColour = pix->cellsPerColour();
    totalCells = pix->cellCount();

    const std::size_t size = frame.cells.size();
    paintedCells.assign(size, 0);
    wrongColours.assign(size, kNoWrong);
    paintedCount.assign(perColour.size(), 0);
    paintedPts.resize(perColour.size());
    for (std::size_t colour = 0; colour < perColour.size(); ++colour)
        paintedPts[colour].assign(2 * static_cast<std::size_t>(perColour[colour]), 0.0f);
    paintedLen.assign(perColour.size(), 0);
    // A place for every cell in the paint order, touched now so painting never waits on fresh
    // memory; the unused tail doubles as the bucket fill's stack.
    order.assign(static_cast<std::size_t>(totalCells), 0);
    buckets = bucketCharges;
    // Exact for every cell index below 2^40 / width, far beyond the largest picture.
    rowDivisor = (std::uint64_t{1} << 40) / static_cast<std::uint64_t>(std::max(columns, 1)) + 1;

    pictureFingerprint = tinterra::pictureFingerprint(*pix);
    // A saved run keeps its id so resuming continues the same run.
    run = restore && restore->runId ? *restore->runId : newRunId();
    // Restoring comes before the colour choice so a saved selection on a finished colour moves on
    // to an unfinished one.
    if (restore) restoreFrom(*restore);
    selectedColour = firstUnfinishedFrom(selectedColour);
    clock.start();
}

PaintController::~PaintController() = default;

void PaintController::restoreFrom(const PictureProgress& record) {
    const std::size_t size = paintedCells.size();
    // Every check runs before any field is assigned, so a failing record leaves the fresh state
    // untouched.
    if (record.painted.size() != size || record.wrong.size() != size || record.cellCount != totalCells)
        throw FormatError(kMismatch);
    // Records without a fingerprint skip this check.
    if (record.fingerprint && *record.fingerprint != pictureFingerprint) throw FormatError(kMismatch);
    if (record.selected < 0 || record.selected >= paletteSize() || record.bucketsLeft < 0 ||
        record.bucketsLeft > bucketCharges || record.score < 0 || record.combo < 0 || record.mistakes < 0 ||
        record.elapsedMs < 0)
        throw FormatError(kMismatch);

    const std::vector<std::uint8_t>& cells = target();
    const std::uint8_t* paintedIn = record.painted.data();
    const std::uint8_t* wrongIn = record.wrong.data();
    std::int64_t paintedSum = 0;
    for (std::size_t cell = 0; cell < size; ++cell) {
        const std::uint8_t p = paintedIn[cell];
        const std::uint8_t w = wrongIn[cell];
        const std::uint8_t t = cells[cell];
        // A cell is rejected when its painted flag is not 0 or 1, an empty target cell carries
        // paint or a wrong mark, a wrong colour lies outside the palette, or a painted cell also
        // carries a wrong mark.
        const bool invalid = p > 1 || (t == kEmpty && (p != 0 || w != kNoWrong)) ||
                             (w != kNoWrong && w >= paletteSize()) || (p == 1 && w != kNoWrong);
        if (invalid) throw FormatError(kInvalidCell);
        paintedSum += p;
    }
    // The saved done count must equal the number of painted flags.
    if (paintedSum != record.cellsDone) throw FormatError(kInvalidCount);

    paintedCells = record.painted.vector();
    wrongColours = record.wrong.vector();
    for (std::size_t cell = 0; cell < size; ++cell)
        if (wrongColours[cell] != kNoWrong) wrongSet.insert(static_cast<int>(cell));
    // Bumping the version lets observers that compare wrongVersion redraw the restored marks.
    if (!wrongSet.empty()) ++wrongChanges;

    points = record.score;
    comboCount = record.combo;
    mistakeCount = record.mistakes;
    buckets = static_cast<int>(record.bucketsLeft);
    selectedColour = static_cast<int>(record.selected);
    elapsedBaseMs = record.elapsedMs;

    finished = record.cellCount == record.cellsDone;
    // Stars of a finished record are recomputed from the saved elapsed time and mistakes.
    if (finished) starCount = starsFor(elapsedMs(), pix->par * 1000, mistakeCount);

    for (std::size_t cell = 0; cell < size; ++cell)
        if (paintedCells[cell]) markPainted(static_cast<int>(cell), cells[cell]);
}

int PaintController::multiplier() const {
    return cellGain(comboCount);
}

std::vector<std::vector<float>> PaintController::targetPointsByColour() const {
    std::vector<std::vector<float>> centres(perColour.size());
    for (std::size_t colour = 0; colour < perColour.size(); ++colour)
        centres[colour].reserve(2 * static_cast<std::size_t>(perColour[colour]));
    const std::vector<std::uint8_t>& cells = target();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint8_t colour = cells[static_cast<std::size_t>(row) * columns + column];
            // Empty cells and indices beyond the palette get no centre.
            if (colour == kEmpty || colour >= centres.size()) continue;
            centres[colour].push_back(static_cast<float>(column + 0.5));
            centres[colour].push_back(static_cast<float>(row + 0.5));
        }
    }
    return centres;
}

void PaintController::strokeStart(int column, int row) {
    if (finished) return;
    // The action is counted even when the press falls outside the grid or on an empty cell.
    counters.action(activeTool == Tool::eraser   ? CountControl::erase
                    : activeTool == Tool::bucket ? CountControl::fill
                                                 : CountControl::draw);
    const int doneBefore = doneCells;
    // Latched here so the following strokeMove calls paint only this colour.
    strokeColourIndex = selectedColour;
    if (!inGrid(column, row)) return;
    const int cell = column + row * columns;
    const std::uint8_t colour = target()[static_cast<std::size_t>(cell)];
    if (colour == kEmpty) return;

    switch (activeTool) {
        case Tool::eraser:
            erase(cell);
            break;
        case Tool::bucket:
            bucketFill(cell);
            break;
        case Tool::brush:
            // The brush on an already painted cell changes nothing and emits no change.
            if (paintedCells[static_cast<std::size_t>(cell)]) return;
            if (selectedColour == colour)
                paintCorrect(cell);
            else
                paintWrong(cell);
            break;
    }
    // Progress is reported only when the stroke completed cells, not for wrong paint or erasing.
    if (doneCells > doneBefore) counters.progress();
    emit changed();
}

void PaintController::strokeMove(double x0, double y0, double x1, double y1) {
    // A bucket fill happens only on the press; dragging with the bucket does nothing.
    if (finished || activeTool == Tool::bucket) return;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    counters.input(false);
    const int doneBefore = doneCells;
    bool anyChange = false;
    const std::vector<std::uint8_t>& cells = target();
    traverseSegment(x0, y0, x1, y1, columns, rows, [&](int column, int row) {
        const int cell = column + row * columns;
        const std::uint8_t colour = cells[static_cast<std::size_t>(cell)];
        if (colour == kEmpty) return;
        if (activeTool == Tool::eraser) {
            // erase runs first so every crossed cell is erased even after an earlier change.
            anyChange = erase(cell) || anyChange;
        } else if (!paintedCells[static_cast<std::size_t>(cell)] && colour == strokeColourIndex) {
            paintCorrect(cell);
            anyChange = true;
        }
    });
    if (doneCells > doneBefore) counters.progress();
    if (anyChange) emit changed();
}

void PaintController::paintCorrect(int cell) {
    const int colour = target()[static_cast<std::size_t>(cell)];
    clearWrong(cell);
    // The gain uses the combo before this cell counts, so the first cell of a streak gets
    // cellGain(0).
    const int gain = cellGain(comboCount);
    ++comboCount;
    points += gain;
    markPainted(cell, colour);
    recordFx(cell, false);
    // The hint disappears once the found cell is painted.
    if (finder == cell) finder.reset();
    emitEvent(CellPainted{cell, colour, gain});
    afterPaint(colour);
}

void PaintController::markPainted(int cell, int colour) {
    paintedCells[static_cast<std::size_t>(cell)] = 1;
    ++doneCells;
    ++paintedCount[static_cast<std::size_t>(colour)];
    std::vector<float>& pts = paintedPts[static_cast<std::size_t>(colour)];
    // The next free slot in this colour's centres is at twice its painted length.
    const std::size_t at = 2 * static_cast<std::size_t>(paintedLen[static_cast<std::size_t>(colour)]);
    const int row = rowOf(cell);
    // The column is derived from the row instead of a second division.
    pts[at] = static_cast<float>(cell - row * columns + 0.5);
    pts[at + 1] = static_cast<float>(row + 0.5);
    ++paintedLen[static_cast<std::size_t>(colour)];
    order[orderLen++] = cell;
}

void PaintController::paintWrong(int cell) {
    std::uint8_t& entry = wrongColours[static_cast<std::size_t>(cell)];
    // The version changes only when the shown wrong colour changes; repeating the same wrong
    // colour still counts a mistake.
    if (entry != selectedColour) ++wrongChanges;
    entry = static_cast<std::uint8_t>(selectedColour);
    wrongSet.insert(cell);
    ++mistakeCount;
    // Any wrong paint ends the streak.
    comboCount = 0;
    recordFx(cell, true);
    emitEvent(CellWrong{cell, selectedColour});
}

void PaintController::clearWrong(int cell) {
    std::uint8_t& entry = wrongColours[static_cast<std::size_t>(cell)];
    if (entry == kNoWrong) return;
    entry = kNoWrong;
    wrongSet.erase(cell);
    ++wrongChanges;
}

bool PaintController::erase(int cell) {
    // Only wrong marks can be erased; painted cells stay painted. The result tells strokeMove
    // whether anything changed.
    if (wrongColours[static_cast<std::size_t>(cell)] == kNoWrong) return false;
    clearWrong(cell);
    emitEvent(CellErased{});
    return true;
}

void PaintController::bucketFill(int start) {
    // No charge left or a painted start cell leaves everything unchanged and the charge unspent.
    if (buckets <= 0 || paintedCells[static_cast<std::size_t>(start)]) return;
    const std::uint8_t* cells = target().data();
    const std::uint8_t colour = cells[static_cast<std::size_t>(start)];

    // Depth-first with an explicit stack; the neighbour order (left, right, up, down) fixes the
    // fill order that the effects follow. A cell waiting on the stack is marked `queued` in
    // `painted`, so it is pushed once; cells are painted as they are popped, in fill order.
    //
    // The stack grows down from the end of `order` while the region grows up behind the cells
    // painted so far. They cannot meet: the cells filled plus the cells waiting never exceed
    // the unpainted cells, which is exactly the room between the two.
    constexpr std::uint8_t queued = 2;
    std::uint8_t* painted = paintedCells.data();
    std::uint8_t* wrongs = wrongColours.data();
    int* const region = order.data() + orderLen;
    int* const stackBottom = order.data() + order.size();
    int* stackTop = stackBottom;
    // Centres are written straight after this colour's existing entries, in fill order.
    float* centres = paintedPts[colour].data() + 2 * static_cast<std::size_t>(paintedLen[colour]);
    const int size = static_cast<int>(target().size());
    std::size_t filled = 0;
    const auto consider = [&](int next) {
        const auto index = static_cast<std::size_t>(next);
        // Skips cells already painted or waiting, and cells of other colours.
        if (painted[index] != 0 || cells[index] != colour) return;
        painted[index] = queued;
        *--stackTop = next;
    };
    consider(start);
    while (stackTop != stackBottom) {
        const int cell = *stackTop++;
        const auto index = static_cast<std::size_t>(cell);
        // A wrong mark on a filled cell is cleared in place.
        if (wrongs[index] != kNoWrong) {
            wrongs[index] = kNoWrong;
            wrongSet.erase(cell);
            ++wrongChanges;
        }
        painted[index] = 1;
        const int row = rowOf(cell);
        const int column = cell - row * columns;
        centres[2 * filled] = static_cast<float>(column + 0.5);
        centres[2 * filled + 1] = static_cast<float>(row + 0.5);
        region[filled++] = cell;
        // The column checks stop the fill wrapping between rows: with 10 columns, cell 19 does not
        // reach cell 20.
        if (column > 0) consider(cell - 1);
        if (column + 1 < columns) consider(cell + 1);
        if (cell >= columns) consider(cell - columns);
        if (cell + columns < size) consider(cell + columns);
    }
    const std::size_t first = orderLen;
    // The counters are updated once for the whole region instead of per cell.
    orderLen += filled;
    doneCells += static_cast<int>(filled);
    paintedCount[colour] += static_cast<int>(filled);
    paintedLen[colour] += static_cast<int>(filled);

    const std::span<const int> filledRegion(order.data() + first, filled);
    --buckets;
    activeTool = Tool::brush;
    // After a fill the tool returns to the brush with the filled colour selected.
    selectedColour = colour;
    // Effects are thinned to at most maxRecentFx: 300 filled cells give step 3, so cells 0, 3, …,
    // 297 get effects, 100 in all.
    const std::size_t step = (filled + maxRecentFx - 1) / maxRecentFx;
    for (std::size_t i = 0; i < filled; i += step) recordFx(filledRegion[i], false);
    // One point per filled cell, without combo gain; the combo is left as it was.
    points += static_cast<std::int64_t>(filled);
    // The hint is dropped if the fill covered the found cell.
    if (finder && paintedCells[static_cast<std::size_t>(*finder)]) finder.reset();
    emitEvent(BucketFilled{filledRegion, colour, static_cast<int>(filled)});
    afterPaint(colour);
}

void PaintController::afterPaint(int colour) {
    const auto index = static_cast<std::size_t>(colour);
    // Reaching the colour's cell count awards the colour bonus once, since no further cell of that
    // colour can be painted.
    if (paintedCount[index] >= perColour[index]) {
        points += colourDoneBonus;
        emitEvent(ColourDone{});
        // Selection advances only if the finished colour was the selected one.
        if (colour == selectedColour) selectedColour = firstUnfinishedFrom(colour);
    }
    if (doneCells >= totalCells) finish();
}

void PaintController::finish() {
    counters.progress();
    counters.complete();
    finished = true;
    playTimer.stop();
    // Par is in seconds and is scaled to milliseconds for the star rating; each star adds
    // pointsPerStar.
    starCount = starsFor(elapsedMs(), pix->par * 1000, mistakeCount);
    points += pointsPerStar * starCount;
    emitEvent(PictureDone{});
}

void PaintController::recordFx(int cell, bool wrongPaint) {
    while (fx.size() > maxRecentFx - 1) fx.pop_front();
    fx.push_back(CellFx{cell, clockMs(), wrongPaint});
}

int PaintController::firstUnfinishedFrom(int start) const {
    const int size = paletteSize();
    const auto unfinished = [&](int colour) {
        return paintedCount[static_cast<std::size_t>(colour)] < perColour[static_cast<std::size_t>(colour)];
    };
    // Searches from start forward, then wraps to the lower colours: with 5 colours and start 3 the
    // order is 3, 4, 0, 1, 2. When all are finished start is returned as it is.
    if (start >= 0 && start < size && unfinished(start)) return start;
    for (int colour = start + 1; colour < size; ++colour)
        if (unfinished(colour)) return colour;
    for (int colour = 0; colour < start && colour < size; ++colour)
        if (unfinished(colour)) return colour;
    return start;
}

void PaintController::emitEvent(PaintEvent event) {
    if (onEvent) onEvent(event);
}

std::optional<int> PaintController::findNext(double x, double y) {
    counters.action(CountControl::help);
    const std::vector<std::uint8_t>& cells = target();
    std::optional<int> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int row = 0; row < rows; ++row) {
        const double dy = row + 0.5 - y;
        const std::size_t rowStart = static_cast<std::size_t>(row) * columns;
        for (int column = 0; column < columns; ++column) {
            const std::size_t index = rowStart + column;
            // Cells wrongly painted but not yet correctly painted still count as candidates.
            if (cells[index] != selectedColour || paintedCells[index]) continue;
            const double dx = column + 0.5 - x;
            const double distance = dx * dx + dy * dy;
            // Strictly smaller: cells are scanned in index order, so a tie keeps the lower index.
            if (distance < bestDistance || !best) {
                bestDistance = distance;
                best = static_cast<int>(index);
            }
        }
    }
    if (!best) return std::nullopt;
    // The cell and the time it was found let the painter animate the hint.
    finder = best;
    finderAt = clockMs();
    emit changed();
    return best;
}

void PaintController::select(int index) {
    // Reselecting the current colour or an index outside the palette is ignored and counts no
    // action.
    if (index == selectedColour || index < 0 || index >= paletteSize()) return;
    counters.action(CountControl::colour);
    selectedColour = index;
    // Picking a colour leaves the eraser for the brush; the bucket stays active.
    if (activeTool == Tool::eraser) activeTool = Tool::brush;
    emit changed();
}

void PaintController::setTool(Tool requested) {
    // The bucket cannot be chosen without charges.
    if (requested == Tool::bucket && buckets == 0) return;
    // Choosing the active tool again toggles back to the brush.
    const Tool next = requested == activeTool ? Tool::brush : requested;
    activeTool = next;
    counters.action(next == Tool::eraser   ? CountControl::erase
                    : next == Tool::bucket ? CountControl::fill
                                           : CountControl::brush);
    emit changed();
}

PictureProgress PaintController::toProgress(std::optional<double> viewOffsetX,
                                            std::optional<double> viewOffsetY,
                                            std::optional<double> viewScale) const {
    PictureProgress record;
    record.painted = Mask(paintedCells);
    record.wrong = Mask(wrongColours);
    record.score = points;
    record.combo = comboCount;
    record.mistakes = mistakeCount;
    record.bucketsLeft = buckets;
    // Includes the time of a play timer still running.
    record.elapsedMs = elapsedMs();
    record.selected = selectedColour;
    record.cellsDone = doneCells;
    record.cellCount = totalCells;
    record.viewScale = viewScale;
    record.viewOffsetX = viewOffsetX;
    record.viewOffsetY = viewOffsetY;
    record.fingerprint = pictureFingerprint;
    record.runId = run;
    return record;
}

void PaintController::startTimer() {
    // A finished game's timer stays stopped.
    if (!finished) playTimer.start();
}

void PaintController::pauseTimer() {
    playTimer.stop();
}

void PaintController::dropRecentFx(const std::function<bool(const CellFx&)>& expired) {
    std::erase_if(fx, expired);
}

void PaintController::clearFinder() {
    finder.reset();
}

void PaintController::dispose() {
    playTimer.stop();
    clock.stop();
    onEvent = nullptr;
    // Dropping the listener and every connection to changed means nothing hears from this
    // controller after disposal.
    disconnect(this, &PaintController::changed, nullptr, nullptr);
}

}  // namespace tinterra
