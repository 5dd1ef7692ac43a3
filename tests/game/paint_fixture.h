/*
 * Test helpers shared by the game tests. describe turns each PaintEvent alternative into a short
 * text. PaintFixture owns a manual clock, offline counters and the controller under test. make
 * builds a controller, routes its events through describe into events and counts its changed
 * signals. takeEvents hands over the collected events and starts an empty list.
 */
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "analytics/gameplay_counters.h"
#include "game/paint_controller.h"
#include "platform/clock.h"
#include "test_pictures.h"

namespace tinterra::test {

// One paint event as a short text, so a test can compare whole event sequences.
inline std::string describe(const PaintEvent& event) {
    // One overload per PaintEvent alternative. std::visit needs the visitor to accept every
    // alternative, so an event type without a text here fails to compile.
    struct Describe {
        std::string operator()(const CellPainted& e) const {
            return "painted " + std::to_string(e.cell) + " c" + std::to_string(e.colour) + " +" +
                   std::to_string(e.points);
        }
        std::string operator()(const CellWrong& e) const {
            return "wrong " + std::to_string(e.cell) + " c" + std::to_string(e.colour);
        }
        std::string operator()(const CellErased&) const { return "erased"; }
        std::string operator()(const BucketFilled& e) const {
            std::ostringstream text;
            // For example "bucket c0 n3 [2 1 0]": count is printed from e.count, apart from the
            // listed cells.
            text << "bucket c" << e.colour << " n" << e.count << " [";
            for (std::size_t i = 0; i < e.cells.size(); ++i) text << (i ? " " : "") << e.cells[i];
            text << "]";
            return text.str();
        }
        std::string operator()(const ColourDone&) const { return "colourDone"; }
        std::string operator()(const PictureDone&) const { return "pictureDone"; }
    };
    return std::visit(Describe{}, event);
}

// A controller on a manual clock with counters that have consent off, recording its events and
// how often it notified its observers.
struct PaintFixture {
    ManualClock clock;
    // The lambda captures this and reads this fixture's clock, so the counters stay tied to this
    // fixture.
    GameplayCounters counters = GameplayCounters::offline([this] { return clock.nowMs(); });
    // Declared after clock and counters, so it is destroyed before them.
    std::unique_ptr<PaintController> controller;
    std::vector<std::string> events;
    int notifications = 0;

    PaintController& make(std::shared_ptr<const pixfmt::PixPicture> picture,
                          const PictureProgress* restore = nullptr) {
        // restore is null for a fresh attempt; a saved record rebuilds the attempt from it.
        controller = std::make_unique<PaintController>(counters, std::move(picture), restore, clock);
        // Set after construction, so only events from later calls reach events.
        controller->onEvent = [this](const PaintEvent& event) { events.push_back(describe(event)); };
        // No context object is given, so the connection lasts as long as the controller.
        QObject::connect(controller.get(), &PaintController::changed, [this] { ++notifications; });
        return *controller;
    }

    // Returns the events so far and leaves the list empty.
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }
};

}  // namespace tinterra::test
