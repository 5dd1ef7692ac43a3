#pragma once

namespace tinterra {

// The method channel on which the app asks native code for directories and image actions.
inline constexpr const char* platformChannelName = "com.quorvane.tinterra/platform";

}  // namespace tinterra
