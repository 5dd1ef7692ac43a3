/*
 * Replays a scripted painting session on a pix picture, for testing game rules without the
 * interface. runPlay parses the PIX file and then feeds each script line, split into words, to
 * Session::run; blank lines and lines whose first word starts with "#" are skipped. Session owns a
 * PaintController driven by a ManualClock and prints every PaintEvent as a line through describe.
 * "elapse" moves time forward, "restore" rebuilds the controller from saved progress, and summary
 * prints the final state. The first line that is not an action stops the run with exit 1, and no
 * summary is printed.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "analytics/gameplay_counters.h"
#include "command_registry.h"
#include "file_text.h"
#include "game/paint_controller.h"
#include "pixfmt/exception.h"
#include "pixfmt/parser.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "state/picture_progress.h"

namespace tinterra::tool {
namespace {

const char* const kUsage =
    "  play PIX SCRIPT           replay a painting session on PIX from SCRIPT, one action per line:\n"
    "                            select I | tool brush|bucket|eraser | press C R | move X0 Y0 X1 Y1 |\n"
    "                            find X Y | elapse MS | restore FILE | snapshot\n";

std::string describe(const PaintEvent& event) {
    struct Describe {
        std::string operator()(const CellPainted& e) const {
            return "CellPainted cell=" + std::to_string(e.cell) + " colour=" + std::to_string(e.colour) +
                   " points=" + std::to_string(e.points);
        }
        std::string operator()(const CellWrong& e) const {
            return "CellWrong cell=" + std::to_string(e.cell) + " colour=" + std::to_string(e.colour);
        }
        std::string operator()(const CellErased&) const { return "CellErased"; }
        std::string operator()(const BucketFilled& e) const {
            return "BucketFilled colour=" + std::to_string(e.colour) + " count=" + std::to_string(e.count) +
                   " first=" + std::to_string(e.cells.front());
        }
        std::string operator()(const ColourDone&) const { return "ColourDone"; }
        std::string operator()(const PictureDone&) const { return "PictureDone"; }
    };
    // std::visit picks the operator() matching the event's alternative, so each event kind yields
    // its own line.
    return std::visit(Describe{}, event);
}

// Reads the whole of `words` as numbers of type T, or nothing when one is not a number.
template <class T>
std::optional<std::vector<T>> numbers(const std::vector<std::string>& words, std::size_t from,
                                      std::size_t count) {
    // The line must have exactly from + count words: "press 3" asks for two numbers, finds one,
    // and is rejected.
    if (words.size() != from + count) return std::nullopt;
    std::vector<T> values;
    for (std::size_t i = from; i < words.size(); ++i) {
        const char* text = words[i].c_str();
        char* end = nullptr;
        // Cleared so any ERANGE seen below comes from this conversion.
        errno = 0;
        if constexpr (std::is_same_v<T, double>) {
            values.push_back(std::strtod(text, &end));
        } else {
            const long long value = std::strtoll(text, &end, 10);
            // Narrows to T's range; for std::int64_t this always holds, and overflow shows up
            // instead as ERANGE from strtoll.
            if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
                return std::nullopt;
            values.push_back(static_cast<T>(value));
        }
        // Rejects text with no number at all (end == text) and trailing junk: "12px" stops at "p"
        // and fails.
        if (end == text || *end != '\0' || errno == ERANGE) return std::nullopt;
    }
    return values;
}

// One painting session: a controller on a hand-driven clock whose play timer always runs.
class Session {
public:
    explicit Session(std::shared_ptr<const pixfmt::PixPicture> picture) : pix(std::move(picture)) {
        // A new session starts as a fresh painting, with no saved record.
        begin(nullptr);
    }

    // Returns false for a line that is not an action.
    bool run(const std::vector<std::string>& words) {
        // Never empty, since runPlay skips lines with no words.
        const std::string& action = words.front();
        if (action == "select") {
            const auto values = numbers<int>(words, 1, 1);
            if (!values) return false;
            controller->select((*values)[0]);
        } else if (action == "tool") {
            if (words.size() != 2) return false;
            if (words[1] == "brush")
                controller->setTool(Tool::brush);
            else if (words[1] == "bucket")
                controller->setTool(Tool::bucket);
            else if (words[1] == "eraser")
                controller->setTool(Tool::eraser);
            else
                return false;
        } else if (action == "press") {
            const auto values = numbers<int>(words, 1, 2);
            if (!values) return false;
            controller->strokeStart((*values)[0], (*values)[1]);
        } else if (action == "move") {
            const auto values = numbers<double>(words, 1, 4);
            if (!values) return false;
            const std::vector<double>& v = *values;
            controller->strokeMove(v[0], v[1], v[2], v[3]);
        } else if (action == "find") {
            const auto values = numbers<double>(words, 1, 2);
            if (!values) return false;
            const std::optional<int> cell = controller->findNext((*values)[0], (*values)[1]);
            std::cout << "found " << (cell ? std::to_string(*cell) : "none") << '\n';
        } else if (action == "elapse") {
            const auto values = numbers<std::int64_t>(words, 1, 1);
            // Time may only move forward; a negative elapse is not an action.
            if (!values || (*values)[0] < 0) return false;
            clock.advanceMs((*values)[0]);
        } else if (action == "restore") {
            if (words.size() != 2) return false;
            restore(words[1]);
        } else if (action == "snapshot") {
            if (words.size() != 1) return false;
            std::cout << controller->toProgress().toJson().dump() << '\n';
        } else {
            return false;
        }
        return true;
    }

    void summary() const {
        const PaintController& c = *controller;
        std::cout << "score " << c.score() << " combo " << c.combo() << " mistakes " << c.mistakes()
                  << " cells " << c.cellsDone() << '/' << c.cellCount() << " buckets " << c.bucketsLeft()
                  << " selected " << c.selected() << " tool " << toolName(c.tool()) << " done "
                  << (c.done() ? "yes" : "no") << " stars " << c.stars() << " fingerprint " << c.fingerprint()
                  << '\n';
    }

private:
    // Also used by restore, so the old controller is destroyed before its replacement is made.
    void begin(const PictureProgress* record) {
        controller.reset();
        controller = std::make_unique<PaintController>(counters, pix, record, clock);
        // Every event the controller raises is printed as one line, in the order raised.
        controller->onEvent = [](const PaintEvent& event) { std::cout << describe(event) << '\n'; };
        // The timer starts at once, so later "elapse" lines count as play time.
        controller->startTimer();
    }

    // Like the paint screen: a record that cannot be used leaves a fresh painting.
    void restore(const std::string& file) {
        try {
            const FileText content = readUtf8File(file);
            // A read problem is raised as FormatError so the handler below treats it like a bad
            // record.
            if (!content.text) throw FormatError(content.problem);
            const PictureProgress record =
                PictureProgress::fromJson(nlohmann::ordered_json::parse(*content.text));
            begin(&record);
        } catch (const Error& error) {
            std::cout << "restore failed: " << error.what() << '\n';
            // Any failed restore leaves a fresh painting, not the previous one.
            begin(nullptr);
        } catch (const nlohmann::json::exception&) {
            std::cout << "restore failed: not a JSON file\n";
            begin(nullptr);
        }
    }

    // pix, clock and counters are declared before controller, so they are built before the
    // constructor body calls begin and are destroyed after the controller.
    std::shared_ptr<const pixfmt::PixPicture> pix;
    ManualClock clock;
    // Counters read time from the session's manual clock, so counted durations follow "elapse"
    // lines.
    GameplayCounters counters = GameplayCounters::offline([this] { return clock.nowMs(); });
    std::unique_ptr<PaintController> controller;
};

int runPlay(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::cerr << "usage: tinterra-tool play PIX SCRIPT\n";
        return 2;
    }
    // The picture is read and parsed before the script, so a broken PIX is reported first.
    const FileText pixText = readUtf8File(args[0]);
    if (!pixText.text) {
        std::cerr << args[0] << ": " << pixText.problem << '\n';
        return 1;
    }
    std::shared_ptr<const pixfmt::PixPicture> picture;
    try {
        picture = std::make_shared<const pixfmt::PixPicture>(pixfmt::parsePix(*pixText.text));
    } catch (const pixfmt::PixFormatException& error) {
        std::cerr << args[0] << ": " << error.text() << '\n';
        return 1;
    }
    const FileText script = readUtf8File(args[1]);
    if (!script.text) {
        std::cerr << args[1] << ": " << script.problem << '\n';
        return 1;
    }

    Session session(picture);
    std::istringstream lines(*script.text);
    std::string line;
    // number counts every line, including blank and comment lines, so reported line numbers match
    // the script file.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;) words.push_back(word);
        // A line is a comment when its first word starts with "#", as in "# note" or "#note".
        if (words.empty() || words.front().starts_with('#')) continue;
        if (!session.run(words)) {
            std::cerr << args[1] << ": line " << number << ": not an action: " << line << '\n';
            return 1;
        }
    }
    session.summary();
    return 0;
}

const CommandRegistrar registrar("play", kUsage, runPlay);

}  // namespace
}  // namespace tinterra::tool
