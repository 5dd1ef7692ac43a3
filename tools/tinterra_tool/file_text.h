#pragma once

#include <optional>
#include <string>

namespace tinterra::tool {

// A whole file read as UTF-8 text, or the reason it could not be.
struct FileText {
    std::optional<std::string> text;
    std::string problem;  // "cannot read the file" or "not UTF-8 text"
};

FileText readUtf8File(const std::string& path);

bool isValidUtf8(std::string_view bytes);

}  // namespace tinterra::tool
