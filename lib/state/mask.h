#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tinterra {

// A read-only per-cell byte array shared between record copies. A change always builds a new
// Mask, so a record handed to a screen can never change under it.
class Mask {
public:
    Mask();
    explicit Mask(std::vector<std::uint8_t> bytes);
    // A mask of `size` cells, every one holding `value`.
    static Mask filled(std::size_t size, std::uint8_t value);

    std::size_t size() const { return bytes->size(); }
    bool empty() const { return bytes->empty(); }
    std::uint8_t operator[](std::size_t index) const { return (*bytes)[index]; }
    const std::uint8_t* data() const { return bytes->data(); }
    std::span<const std::uint8_t> view() const { return *bytes; }
    const std::vector<std::uint8_t>& vector() const { return *bytes; }

    // Equal contents, not the same storage.
    bool operator==(const Mask& other) const;

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

}  // namespace tinterra
