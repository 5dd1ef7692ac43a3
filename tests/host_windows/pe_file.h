#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What a test needs to know of a Windows executable: its machine and subsystem, the libraries it
// imports and its resources, read from the file as it lies on disk.
class PeFile {
public:
    static std::optional<PeFile> read(const std::string& path);

    std::uint16_t machine = 0;
    std::uint16_t subsystem = 0;
    std::vector<std::string> importedLibraries;

    // The resource of `type` and numeric `name` in its first language; none when missing.
    std::optional<std::vector<std::uint8_t>> resource(std::uint32_t type, std::uint32_t name) const;
    std::vector<std::uint32_t> resourceNames(std::uint32_t type) const;

private:
    std::map<std::uint32_t, std::map<std::uint32_t, std::vector<std::uint8_t>>> resources;
};

// A version resource: the fixed file and product versions (four numbers each) and the texts of
// its string table, keyed by name ("ProductName").
struct VersionInfo {
    std::vector<unsigned> fileVersion;
    std::vector<unsigned> productVersion;
    std::map<std::string, std::string> strings;

    static std::optional<VersionInfo> parse(const std::vector<std::uint8_t>& resource);
};
