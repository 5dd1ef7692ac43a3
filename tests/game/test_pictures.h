#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pixfmt/picture.h"

namespace tinterra::test {

// A picture from rows of characters: a digit or letter is a palette index (0-9, then a-z for
// 10-35), "." an empty cell. The palette gets one distinct colour per index used.
inline std::shared_ptr<const pixfmt::PixPicture> pictureFromRows(const std::vector<std::string>& rows,
                                                                 int paletteSize, std::int64_t par = 60) {
    auto picture = std::make_shared<pixfmt::PixPicture>();
    picture->id = "test";
    picture->title = "Test";
    static const char* const colours[] = {"#FF0000", "#00FF00", "#0000FF", "#FFFF00", "#FF00FF",
                                          "#00FFFF", "#FFFFFF", "#000000", "#808080", "#804000"};
    for (int index = 0; index < paletteSize; ++index) picture->palette.push_back(colours[index % 10]);
    pixfmt::PixFrame frame;
    frame.width = static_cast<int>(rows.front().size());
    frame.height = static_cast<int>(rows.size());
    for (const std::string& row : rows) {
        for (const char c : row) {
            if (c == '.')
                frame.cells.push_back(pixfmt::kEmptyCell);
            else if (c >= '0' && c <= '9')
                frame.cells.push_back(static_cast<std::uint8_t>(c - '0'));
            else
                frame.cells.push_back(static_cast<std::uint8_t>(c - 'a' + 10));
        }
    }
    picture->frames.push_back(std::move(frame));
    picture->par = par;
    picture->fps = 0;
    return picture;
}

// A width x height picture of one colour.
inline std::shared_ptr<const pixfmt::PixPicture> solidPicture(int width, int height, int paletteSize = 1,
                                                              std::int64_t par = 60) {
    return pictureFromRows(
        std::vector<std::string>(static_cast<std::size_t>(height), std::string(width, '0')), paletteSize,
        par);
}

}  // namespace tinterra::test
