/*
 * Converts a picture's progress record to and from JSON and builds changed copies of it. fromJson
 * decodes both masks, checks them against the counts, then reads every other key through small
 * checkers that throw FormatError naming the key. toJson writes the same keys back, with empty
 * optionals as null. copyWith starts from a full copy of the record, so any field it does not
 * touch, such as cellCount and fingerprint, carries over unchanged.
 */
#include "state/picture_progress.h"

#include <algorithm>
#include <cmath>

#include "platform/errors.h"
#include "state/mask_codec.h"

namespace tinterra {
namespace {

// Reads a required integer from 0 to max inclusive; when integerInRange yields no value, the
// message names the key, for example "Invalid progress combo".
std::int64_t requireInteger(const Json& json, const char* key, std::int64_t max) {
    const std::optional<std::int64_t> value = integerInRange(json, key, 0, max);
    if (!value) throw FormatError(std::string("Invalid progress ") + key);
    return *value;
}

// A missing value passes through as empty. A value is rejected when optionalNumber clears ok, when
// it is infinite or NaN, or, for the scale, when it is zero or below. For example, a viewScale of
// 0 fails, while a viewOffsetX of -12.5 is kept.
std::optional<double> viewValue(const Json& json, const char* key, bool mustBePositive) {
    bool ok = true;
    const std::optional<double> value = optionalNumber(json, key, ok);
    if (!ok || (value && (!std::isfinite(*value) || (mustBePositive && *value <= 0))))
        throw FormatError(std::string("Invalid progress ") + key);
    return value;
}

// Both masks must be the same length, with at least cellCount and at most maxMaskCells cells.
// Painted cells must be 0 or 1, with exactly cellsDone ones. Wrong cells must be noWrongColour or
// a palette index up to 35. Example: painted 1,0,1 with cellCount 3 passes for cellsDone 2 and
// fails for 3.
bool validMasks(const Mask& painted, const Mask& wrong, std::int64_t cellCount, std::int64_t cellsDone) {
    if (painted.size() != wrong.size()) return false;
    if (painted.size() < static_cast<std::size_t>(cellCount) || painted.size() > maxMaskCells) return false;
    std::int64_t paintedCells = 0;
    for (std::uint8_t cell : painted.view()) {
        if (cell > 1) return false;
        paintedCells += cell;
    }
    const bool wrongInRange = std::all_of(wrong.view().begin(), wrong.view().end(), [](std::uint8_t cell) {
        return cell == PictureProgress::noWrongColour || cell <= PictureProgress::maxPaletteIndex;
    });
    return wrongInRange && paintedCells == cellsDone;
}

}  // namespace

PictureProgress PictureProgress::copyWith(Mask newPainted, Mask newWrong,
                                          const PictureProgressChanges& changes) const {
    PictureProgress copy = *this;
    copy.painted = std::move(newPainted);
    copy.wrong = std::move(newWrong);
    copy.score = changes.score.value_or(score);
    copy.combo = changes.combo.value_or(combo);
    copy.mistakes = changes.mistakes.value_or(mistakes);
    copy.bucketsLeft = changes.bucketsLeft.value_or(bucketsLeft);
    copy.elapsedMs = changes.elapsedMs.value_or(elapsedMs);
    copy.selected = changes.selected.value_or(selected);
    copy.cellsDone = changes.cellsDone.value_or(cellsDone);
    // Optional texts and the best time are taken only when given, so a copy can set them but never
    // clear them back to empty.
    if (changes.runId) copy.runId = changes.runId;
    if (changes.finishedRunId) copy.finishedRunId = changes.finishedRunId;
    copy.bestStars = changes.bestStars.value_or(bestStars);
    if (changes.bestTimeMs) copy.bestTimeMs = changes.bestTimeMs;
    copy.bestScore = changes.bestScore.value_or(bestScore);
    copy.timesFinished = changes.timesFinished.value_or(timesFinished);
    copy.lastStars = changes.lastStars.value_or(lastStars);
    copy.lastMistakes = changes.lastMistakes.value_or(lastMistakes);
    copy.lastTimeMs = changes.lastTimeMs.value_or(lastTimeMs);
    copy.lastScore = changes.lastScore.value_or(lastScore);
    if (changes.resetView) {
        copy.viewScale.reset();
        copy.viewOffsetX.reset();
        copy.viewOffsetY.reset();
    }
    return copy;
}

Json PictureProgress::toJson() const {
    Json json = Json::object();
    json["painted"] = encodeMask(painted);
    json["wrong"] = encodeMask(wrong);
    json["score"] = score;
    json["combo"] = combo;
    json["mistakes"] = mistakes;
    json["bucketsLeft"] = bucketsLeft;
    json["elapsedMs"] = elapsedMs;
    json["selected"] = selected;
    json["cellsDone"] = cellsDone;
    json["cellCount"] = cellCount;
    json["viewScale"] = nullable(viewScale);
    json["viewOffsetX"] = nullable(viewOffsetX);
    json["viewOffsetY"] = nullable(viewOffsetY);
    json["fingerprint"] = nullable(fingerprint);
    json["runId"] = nullable(runId);
    json["finishedRunId"] = nullable(finishedRunId);
    json["bestStars"] = bestStars;
    json["bestTimeMs"] = nullable(bestTimeMs);
    json["bestScore"] = bestScore;
    json["timesFinished"] = timesFinished;
    json["lastStars"] = lastStars;
    json["lastMistakes"] = lastMistakes;
    json["lastTimeMs"] = lastTimeMs;
    json["lastScore"] = lastScore;
    return json;
}

PictureProgress PictureProgress::fromJson(const Json& json) {
    requireObject(json, "A picture progress record");
    PictureProgress record;
    const std::string paintedText = requiredText(json, "painted");
    const std::string wrongText = requiredText(json, "wrong");
    // Masks are decoded before any count is read, so whatever decodeMask rejects is reported
    // before any count check.
    record.painted = decodeMask(paintedText);
    record.wrong = decodeMask(wrongText);

    record.cellCount = requireInteger(json, "cellCount", static_cast<std::int64_t>(maxMaskCells));
    // cellsDone is bounded by the cellCount just read, so no record loads with more cells done
    // than it has.
    record.cellsDone = requireInteger(json, "cellsDone", record.cellCount);
    if (!validMasks(record.painted, record.wrong, record.cellCount, record.cellsDone))
        throw FormatError("Invalid progress mask");

    // A missing or null best time leaves it empty; any other value must be a non-negative integer.
    if (json.contains("bestTimeMs") && !json["bestTimeMs"].is_null()) {
        const std::optional<std::int64_t> best =
            integerInRange(json, "bestTimeMs", 0, std::numeric_limits<std::int64_t>::max());
        if (!best) throw FormatError("Invalid best time");
        record.bestTimeMs = best;
    }

    record.score = requireInteger(json, "score", maxSafeInteger);
    record.combo = requireInteger(json, "combo", maxSafeInteger);
    record.mistakes = requireInteger(json, "mistakes", maxSafeInteger);
    // bucketsLeft may be 0 to 3 and selected 0 to 35. The other counters only need to be
    // non-negative and within maxSafeInteger.
    record.bucketsLeft = requireInteger(json, "bucketsLeft", maxBuckets);
    record.elapsedMs = requireInteger(json, "elapsedMs", maxSafeInteger);
    record.selected = requireInteger(json, "selected", maxPaletteIndex);

    // The scale must be positive; offsets may be any finite number, negative included.
    record.viewScale = viewValue(json, "viewScale", true);
    record.viewOffsetX = viewValue(json, "viewOffsetX", false);
    record.viewOffsetY = viewValue(json, "viewOffsetY", false);

    record.fingerprint = optionalText(json, "fingerprint");
    record.runId = optionalText(json, "runId");
    record.finishedRunId = optionalText(json, "finishedRunId");

    // Star ratings run from 0, the default, up to 3.
    record.bestStars = requireInteger(json, "bestStars", 3);
    record.bestScore = requireInteger(json, "bestScore", maxSafeInteger);
    record.timesFinished = requireInteger(json, "timesFinished", maxSafeInteger);
    record.lastStars = requireInteger(json, "lastStars", 3);
    record.lastMistakes = requireInteger(json, "lastMistakes", maxSafeInteger);
    record.lastTimeMs = requireInteger(json, "lastTimeMs", maxSafeInteger);
    record.lastScore = requireInteger(json, "lastScore", maxSafeInteger);
    return record;
}

}  // namespace tinterra
