#pragma once

#include <cstdlib>

namespace fuzzing {

// A broken invariant is a finding: abort so that libFuzzer saves the input.
inline void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace fuzzing
