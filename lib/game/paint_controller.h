#pragma once

#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "game/paint_event.h"
#include "game/stopwatch.h"
#include "game/tool.h"
#include "pixfmt/picture.h"
#include "platform/clock.h"

namespace tinterra {

class GameplayCounters;
struct PictureProgress;

// The whole game state of one painting attempt on one picture, and the only place where the rules
// of painting are applied. Works on the first frame of the picture. Paint events go to the one
// optional listener `onEvent` synchronously inside the operation; observers hear `changed` after.
class PaintController : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t maxRecentFx = 128;

    // Throws FormatError when `restore` does not fit the picture; nothing of it is applied then.
    PaintController(GameplayCounters& counters, std::shared_ptr<const pixfmt::PixPicture> picture,
                    const PictureProgress* restore = nullptr, const Clock& clock = SystemClock::instance());
    ~PaintController() override;

    void strokeStart(int column, int row);
    void strokeMove(double x0, double y0, double x1, double y1);
    void select(int index);
    void setTool(Tool tool);
    // The unpainted cell of the selected colour whose centre is nearest to (x, y), lower index on
    // a tie; none when the colour is finished.
    std::optional<int> findNext(double x, double y);

    PictureProgress toProgress(std::optional<double> viewOffsetX = std::nullopt,
                               std::optional<double> viewOffsetY = std::nullopt,
                               std::optional<double> viewScale = std::nullopt) const;

    void startTimer();
    void pauseTimer();
    void dispose();

    // The grid painter retires cell effects and the found cell once their animations have run
    // out. Neither notifies observers: the painter calls them while it draws.
    void dropRecentFx(const std::function<bool(const CellFx&)>& expired);
    void clearFinder();

    std::function<void(const PaintEvent&)> onEvent;

    const pixfmt::PixPicture& picture() const { return *pix; }
    const std::string& fingerprint() const { return pictureFingerprint; }
    const std::string& runId() const { return run; }
    int width() const { return columns; }
    int height() const { return rows; }
    int cellCount() const { return totalCells; }
    const std::vector<std::uint8_t>& target() const { return pix->frames.front().cells; }
    const std::vector<int>& cellsPerColour() const { return perColour; }
    const std::vector<std::uint8_t>& painted() const { return paintedCells; }
    const std::vector<std::uint8_t>& wrong() const { return wrongColours; }
    const std::vector<int>& paintedPerColour() const { return paintedCount; }
    const std::set<int>& wrongCells() const { return wrongSet; }
    int wrongVersion() const { return wrongChanges; }
    // Per colour, the centres of its painted cells in painting order (x, y pairs), of which the
    // first paintedLengths()[c] points are filled; sized up front so nothing grows while painting.
    const std::vector<std::vector<float>>& paintedPoints() const { return paintedPts; }
    const std::vector<int>& paintedLengths() const { return paintedLen; }
    std::span<const int> paintOrder() const { return {order.data(), orderLen}; }
    int selected() const { return selectedColour; }
    Tool tool() const { return activeTool; }
    int strokeColour() const { return strokeColourIndex; }
    std::int64_t score() const { return points; }
    std::int64_t combo() const { return comboCount; }
    std::int64_t mistakes() const { return mistakeCount; }
    int bucketsLeft() const { return buckets; }
    int cellsDone() const { return doneCells; }
    bool done() const { return finished; }
    int stars() const { return starCount; }
    const std::deque<CellFx>& recentFx() const { return fx; }
    std::optional<int> finderCell() const { return finder; }
    std::int64_t finderAtMs() const { return finderAt; }
    std::int64_t elapsedMs() const { return elapsedBaseMs + playTimer.elapsedMs(); }
    std::int64_t clockMs() const { return clock.elapsedMs(); }
    int multiplier() const;
    std::vector<std::vector<float>> targetPointsByColour() const;

signals:
    void changed();

private:
    void restoreFrom(const PictureProgress& record);
    // The row of a cell without a hardware division, which would dominate a large fill.
    int rowOf(int cell) const {
        return static_cast<int>((static_cast<std::uint64_t>(cell) * rowDivisor) >> 40);
    }
    bool inGrid(int column, int row) const {
        return column >= 0 && column < columns && row >= 0 && row < rows;
    }
    int paletteSize() const { return static_cast<int>(pix->palette.size()); }
    void paintCorrect(int cell);
    void paintWrong(int cell);
    bool erase(int cell);
    void clearWrong(int cell);
    void bucketFill(int cell);
    void markPainted(int cell, int colour);
    void afterPaint(int colour);
    void finish();
    void recordFx(int cell, bool wrongPaint);
    int firstUnfinishedFrom(int start) const;
    void emitEvent(PaintEvent event);

    GameplayCounters& counters;
    std::shared_ptr<const pixfmt::PixPicture> pix;
    std::string pictureFingerprint;
    std::string run;
    int columns = 0;
    int rows = 0;
    int totalCells = 0;
    std::uint64_t rowDivisor = 1;
    std::vector<int> perColour;
    std::vector<std::uint8_t> paintedCells;
    std::vector<std::uint8_t> wrongColours;
    std::vector<int> paintedCount;
    std::set<int> wrongSet;
    int wrongChanges = 0;
    std::vector<std::vector<float>> paintedPts;
    std::vector<int> paintedLen;
    std::vector<int> order;  // one place per cell; the first orderLen are painted
    std::size_t orderLen = 0;
    int selectedColour = 0;
    Tool activeTool = Tool::brush;
    int strokeColourIndex = 0;
    std::int64_t points = 0;
    std::int64_t comboCount = 0;
    std::int64_t mistakeCount = 0;
    int buckets = 0;
    int doneCells = 0;
    bool finished = false;
    int starCount = 0;
    std::deque<CellFx> fx;
    std::optional<int> finder;
    std::int64_t finderAt = 0;
    Stopwatch clock;
    Stopwatch playTimer;
    std::int64_t elapsedBaseMs = 0;
};

}  // namespace tinterra
