#pragma once

// How a program started with TINTERRA_QUIT_AFTER_FIRST_FRAME tells when its first frame was
// painted: one line on standard output with the steady clock's reading (on Linux the system-wide
// monotonic clock), which the start-up benchmark compares with its own reading at launch. The
// benchmark thereby measures up to the frame and not what the process does after it.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

namespace tinterra {

inline constexpr const char* firstFramePrefix = "first frame at ns ";

inline void reportFirstFrame() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%s%lld\n", firstFramePrefix,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
}

// The reading from a line that reportFirstFrame printed, if `line` is one.
inline std::optional<long long> parseFirstFrame(const char* line) {
    const std::size_t length = std::strlen(firstFramePrefix);
    if (std::strncmp(line, firstFramePrefix, length) != 0) return std::nullopt;
    long long value = 0;
    if (std::sscanf(line + length, "%lld", &value) != 1) return std::nullopt;
    return value;
}

}  // namespace tinterra
