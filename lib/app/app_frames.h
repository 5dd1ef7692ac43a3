#pragma once

#include "platform/frame_ticker.h"

namespace tinterra {

// The frame source of the running game, on the system clock. Widgets take a FrameSource so
// that tests can hand them one on a manual clock instead.
FrameSource& appFrames();

}  // namespace tinterra
