#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tinterra {

// Standard base64 (RFC 4648 alphabet, "=" padding).
std::string base64Encode(std::span<const std::uint8_t> bytes);

// Strict decoding: the length must be a multiple of four, padding only at the end and the
// unused bits of the last group zero. Anything else gives no value.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace tinterra
