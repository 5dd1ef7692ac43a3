/*
 * Mask keeps its bytes behind a shared pointer to a const vector, so copies share storage, and all
 * default masks share one empty vector.
 */
#include "state/mask.h"

namespace tinterra {
namespace {

const std::shared_ptr<const std::vector<std::uint8_t>>& emptyBytes() {
    static const auto empty = std::make_shared<const std::vector<std::uint8_t>>();
    return empty;
}

}  // namespace

Mask::Mask() : bytes(emptyBytes()) {}

Mask::Mask(std::vector<std::uint8_t> content)
    : bytes(std::make_shared<const std::vector<std::uint8_t>>(std::move(content))) {}

Mask Mask::filled(std::size_t size, std::uint8_t value) {
    return Mask(std::vector<std::uint8_t>(size, value));
}

bool Mask::operator==(const Mask& other) const {
    // Same storage is a fast path before comparing bytes.
    return bytes == other.bytes || *bytes == *other.bytes;
}

}  // namespace tinterra
