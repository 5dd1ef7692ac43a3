/*
 * Builds the fixed, closed sets of activity names that counts may carry, and maps a picture to one
 * of them. Built-in pictures get their own "picture-" name; any other picture falls into one of 32
 * "paint-" buckets of category and size, so analyticsPaintActivities() and analyticsActivities()
 * are each built once from builtInPictureIds() and the two tables here. pictureActivity only ever
 * returns a member of analyticsPaintActivities().
 */
#include "analytics/analytics_activities.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "catalogue/picture_meta.h"

namespace tinterra {
namespace {

constexpr std::array<std::string_view, 8> kCategories = {"cute",   "treasure", "games",   "tech",
                                                         "people", "emoji",    "fantasy", "other"};
constexpr std::array<std::string_view, 4> kSizes = {"small", "regular", "medium", "large"};

// Pads the number to three digits after the fixed prefix, so 7 ends in "-007" and 64 in "-064".
std::string batchId(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "p20261023-%03d", number);
    return text;
}

// Buckets by the longest side: 32 gives "small", 100 "regular", 200 "medium", 300 "large"; a
// missing picture passes 0 and lands in "small".
std::string_view sizeName(std::int64_t longestSide) {
    if (longestSide <= 32) return kSizes[0];
    if (longestSide <= 127) return kSizes[1];
    if (longestSide <= 255) return kSizes[2];
    return kSizes[3];
}

}  // namespace

const std::set<std::string>& builtInPictureIds() {
    static const std::set<std::string> ids = [] {
        std::set<std::string> all = {"chick-01",   "cat-02",    "fish-03",    "mushroom-04", "rocket-05",
                                     "ghost-06",   "robot-07",  "heart-08",   "star-09",     "gem-10",
                                     "cupcake-11", "cactus-12", "balloon-13", "sunset-14"};
        all.insert("balloon-13-e32-v1");
        all.insert("sunset-14-e32-v1");
        // Each batch number from 2 to 64 adds a plain id and its "-e32-v1" variant.
        for (int number = 2; number <= 64; ++number) {
            all.insert(batchId(number));
            all.insert(batchId(number) + "-e32-v1");
        }
        return all;
    }();
    return ids;
}

const std::set<std::string>& analyticsPaintActivities() {
    static const std::set<std::string> activities = [] {
        std::set<std::string> all;
        for (const std::string& id : builtInPictureIds()) all.insert("picture-" + id);
        for (std::string_view category : kCategories)
            for (std::string_view size : kSizes)
                all.insert("paint-" + std::string(category) + "-" + std::string(size));
        return all;
    }();
    return activities;
}

const std::set<std::string>& analyticsActivities() {
    static const std::set<std::string> activities = [] {
        std::set<std::string> all = {"app", "library", "daily", "gallery", "complete"};
        all.insert(analyticsPaintActivities().begin(), analyticsPaintActivities().end());
        return all;
    }();
    return activities;
}

// Example: category "tech" at 300 by 100 gives "paint-tech-large"; an unknown category becomes
// "other", and a null picture gives "paint-other-small".
std::string pictureActivity(const PictureMeta* picture) {
    if (picture && builtInPictureIds().contains(picture->id)) return "picture-" + picture->id;
    std::string_view category = "other";
    if (picture && std::find(kCategories.begin(), kCategories.end(), picture->category) != kCategories.end())
        category = picture->category;
    const std::int64_t longestSide = picture ? std::max(picture->width, picture->height) : 0;
    return "paint-" + std::string(category) + "-" + std::string(sizeName(longestSide));
}

}  // namespace tinterra
