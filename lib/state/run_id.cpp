/*
 * Builds each run id from wall-clock microseconds and an atomic process-wide counter, so calls
 * within one microsecond or on different threads still differ.
 */
#include "state/run_id.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace tinterra {

std::string newRunId() {
    static std::atomic<std::uint64_t> counter{0};
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    return std::to_string(micros) + "-" + std::to_string(++counter);
}

}  // namespace tinterra
