/*
 * Names the three painting tools and gives each one a fixed string; any value that is neither
 * bucket nor eraser gets the brush name.
 */
#pragma once

#include <string_view>

namespace tinterra {

enum class Tool { brush, bucket, eraser };

// "Tool.brush", "Tool.bucket", "Tool.eraser".
constexpr std::string_view toolName(Tool tool) {
    switch (tool) {
        case Tool::bucket:
            return "Tool.bucket";
        case Tool::eraser:
            return "Tool.eraser";
        case Tool::brush:
            break;
    }
    return "Tool.brush";
}

}  // namespace tinterra
