#pragma once

#include <set>
#include <string>
#include <string_view>

namespace tinterra {

struct PictureMeta;

// The picture ids that ship with the game and may be named in counts.
const std::set<std::string>& builtInPictureIds();

// Every activity a count may name: the areas and the paint activities.
const std::set<std::string>& analyticsActivities();

// "picture-" + a built-in id, and "paint-" + category + "-" + size for the rest.
const std::set<std::string>& analyticsPaintActivities();

// The activity a painting of `picture` counts under (none: a picture not known yet). Pictures
// that are not built in are only counted by category and size, so no content id leaves the device.
std::string pictureActivity(const PictureMeta* picture);

}  // namespace tinterra
