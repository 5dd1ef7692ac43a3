#include "app/app_frames.h"

namespace tinterra {

FrameSource& appFrames() {
    static FrameSource* source = new FrameSource(SystemClock::instance());  // lives as long as the process
    return *source;
}

}  // namespace tinterra
