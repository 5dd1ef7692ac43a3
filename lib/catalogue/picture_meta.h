#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tinterra {

using Json = nlohmann::ordered_json;

// One picture's catalogue record. The batch id comes from the batch that lists the picture.
struct PictureMeta {
    std::string id;
    std::string batchId;
    std::string title;
    std::string category;
    std::vector<std::string> tags;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t colours = 0;
    std::int64_t cells = 0;
    std::int64_t frames = 0;
    std::int64_t fps = 0;
    bool animated = false;
    std::int64_t par = 0;
    std::optional<std::string> replacesId;

    // Reads the record's keys; a missing or mistyped value throws TypeError. Other keys are ignored.
    static PictureMeta fromJson(const std::string& batchId, const Json& json);

    // The record's JSON as a batch lists it (no batch id).
    Json toJson() const;

    // "easy", "medium" or "hard" by the longer side; none for 33 to 127 cells.
    std::optional<std::string> difficultyTag() const;
    bool isEasy() const;

    bool operator==(const PictureMeta&) const = default;
};

}  // namespace tinterra
