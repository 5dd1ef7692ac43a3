#pragma once

#include <QString>
#include <filesystem>
#include <string>

namespace tinterra {

// A path of the file system from Qt's text and back. On Windows a narrow std::string path is
// read in the system's code page, which cannot hold every user name ("C:\Users\Zoë"): paths
// cross between Qt and the standard library only through these.
inline std::filesystem::path filePathOf(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(path.toUtf8().toStdString());
#endif
}

inline QString textOf(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QString::fromUtf8(path.native());
#endif
}

// The path as UTF-8 for messages.
inline std::string utf8Of(const std::filesystem::path& path) {
    return textOf(path).toStdString();
}

}  // namespace tinterra
