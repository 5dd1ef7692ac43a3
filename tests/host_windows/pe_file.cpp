/*
 * Reads a 64-bit Windows executable from disk into a PeFile and decodes version resources into a
 * VersionInfo. PeFile::read loads the whole file and checks its signatures. It then maps RVAs to
 * file offsets through the section table, collects the imported DLL names and walks the
 * three-level resource tree, copying one data blob per type and name. resource and resourceNames
 * only look up that map. VersionInfo::parse walks a version resource's nested blocks recursively.
 * Reads past the end of the buffer yield zero or stop early rather than failing, so a truncated
 * file gives empty results or nullopt.
 */
#include "pe_file.h"

#include <QString>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian read; a read that would pass the end yields 0, which the signature checks and the
// zero-terminated loops below rely on to fail or stop.
std::uint32_t read16(const Bytes& bytes, std::size_t at) {
    if (at + 2 > bytes.size()) return 0;
    return bytes[at] | bytes[at + 1] << 8;
}

// Two 16-bit halves, low first; if only the upper half lies past the end, just the low half
// survives.
std::uint32_t read32(const Bytes& bytes, std::size_t at) {
    return read16(bytes, at) | read16(bytes, at + 2) << 16;
}

struct Section {
    std::uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

// Finds the section whose span holds the RVA, taking the larger of virtual and raw size as the
// span. For example, RVA 0x2010 in a section at 0x2000 with raw offset 0x600 gives file offset
// 0x610; no matching section gives nullopt.
std::optional<std::size_t> fileOffset(const std::vector<Section>& sections, std::uint32_t rva) {
    for (const Section& section : sections)
        if (rva >= section.virtualAddress &&
            rva < section.virtualAddress + std::max(section.virtualSize, section.rawSize))
            return rva - section.virtualAddress + section.rawOffset;
    return std::nullopt;
}

// Stops at the zero byte or at the end of the file, whichever comes first.
std::string textAt(const Bytes& bytes, std::size_t at) {
    std::string text;
    while (at < bytes.size() && bytes[at] != 0) text.push_back(static_cast<char>(bytes[at++]));
    return text;
}

// A UTF-16 text ending in a zero unit, and where the units after it begin.
std::pair<std::string, std::size_t> utf16At(const Bytes& bytes, std::size_t at, std::size_t end) {
    std::u16string text;
    // at + 1 < end keeps both bytes of a unit inside the block; text that runs to end without a
    // zero unit reports end as where the next units begin.
    for (; at + 1 < end; at += 2) {
        const char16_t unit = static_cast<char16_t>(read16(bytes, at));
        if (unit == 0) return {QString::fromStdU16String(text).toStdString(), at + 2};
        text.push_back(unit);
    }
    return {QString::fromStdU16String(text).toStdString(), end};
}

// Rounds up to a multiple of four: 13 becomes 16, and 16 stays 16.
std::size_t aligned(std::size_t at) {
    return (at + 3) & ~std::size_t{3};
}

}  // namespace

std::optional<PeFile> PeFile::read(const std::string& path) {
    std::ifstream input(path, std::ios::binary);
    // A missing file gives an empty buffer, which fails the signature check below because read16
    // returns 0.
    const Bytes bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    if (read16(bytes, 0) != 0x5A4D) return std::nullopt;  // "MZ"
    const std::size_t header = read32(bytes, 0x3C);
    if (read32(bytes, header) != 0x4550) return std::nullopt;  // "PE\0\0"

    PeFile file;
    // The COFF header follows the four-byte signature: machine at +4, section count at +6,
    // optional header size at +20 and the optional header itself at +24.
    file.machine = static_cast<std::uint16_t>(read16(bytes, header + 4));
    const std::size_t sectionCount = read16(bytes, header + 6);
    const std::size_t optional = header + 24;
    if (read16(bytes, optional) != 0x20B) return std::nullopt;  // only 64-bit images
    // Subsystem at +68 and data directories at +112 are PE32+ positions, which is why only that
    // magic is accepted above.
    file.subsystem = static_cast<std::uint16_t>(read16(bytes, optional + 68));
    // Each data directory is 8 bytes (RVA, size); +8 is the import table and +16 the resource
    // table.
    const std::size_t directories = optional + 112;

    std::vector<Section> sections;
    // The section table starts right after the optional header, whose size is taken from the COFF
    // header rather than assumed.
    const std::size_t sectionTable = optional + read16(bytes, header + 20);
    for (std::size_t index = 0; index < sectionCount; ++index) {
        const std::size_t at = sectionTable + index * 40;
        sections.push_back(
            {read32(bytes, at + 12), read32(bytes, at + 8), read32(bytes, at + 20), read32(bytes, at + 16)});
    }

    // Import descriptors are 20 bytes with the DLL name's RVA at +12. A zero name ends the table,
    // and reads past the file also give 0, so the loop stops there too.
    if (const auto imports = fileOffset(sections, read32(bytes, directories + 8))) {
        for (std::size_t at = *imports; read32(bytes, at + 12) != 0; at += 20)
            if (const auto name = fileOffset(sections, read32(bytes, at + 12)))
                file.importedLibraries.push_back(textAt(bytes, *name));
    }

    // Resources: a directory of types, each of names, each of languages, each a data entry.
    const auto root = fileOffset(sections, read32(bytes, directories + 16));
    if (!root) return file;
    // A resource directory has a 16-byte header with named and numbered entry counts at +12 and
    // +14, followed by 8-byte entries of (name or id, offset).
    const auto entries = [&](std::size_t directory) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
        const std::size_t count = read16(bytes, directory + 12) + read16(bytes, directory + 14);
        for (std::size_t index = 0; index < count; ++index)
            found.emplace_back(read32(bytes, directory + 16 + index * 8),
                               read32(bytes, directory + 20 + index * 8));
        return found;
    };
    // The high bit of an entry's second word marks a subdirectory; the remaining bits are an
    // offset from the resource root, not an RVA.
    constexpr std::uint32_t subdirectory = 0x80000000;
    for (const auto& [type, names] : entries(*root)) {
        if (!(names & subdirectory)) continue;
        for (const auto& [name, languages] : entries(*root + (names & ~subdirectory))) {
            if (!(languages & subdirectory)) continue;
            const auto language = entries(*root + (languages & ~subdirectory));
            // Only the first language is taken; a further subdirectory at this level is skipped.
            if (language.empty() || (language.front().second & subdirectory)) continue;
            const std::size_t entry = *root + language.front().second;
            // A data entry holds the data's RVA at +0 and its size at +4.
            const auto data = fileOffset(sections, read32(bytes, entry));
            const std::size_t size = read32(bytes, entry + 4);
            // Data that would run past the file is skipped rather than copied in part.
            if (!data || *data + size > bytes.size()) continue;
            file.resources[type][name] = Bytes(bytes.begin() + *data, bytes.begin() + *data + size);
        }
    }
    return file;
}

std::optional<std::vector<std::uint8_t>> PeFile::resource(std::uint32_t type, std::uint32_t name) const {
    const auto ofType = resources.find(type);
    if (ofType == resources.end()) return std::nullopt;
    const auto found = ofType->second.find(name);
    if (found == ofType->second.end()) return std::nullopt;
    return found->second;
}

std::vector<std::uint32_t> PeFile::resourceNames(std::uint32_t type) const {
    std::vector<std::uint32_t> names;
    if (const auto ofType = resources.find(type); ofType != resources.end())
        for (const auto& [name, data] : ofType->second) names.push_back(name);
    return names;
}

namespace {

// One block of a version resource: its length, value length, type (1: text), key, value and
// children, each block starting on a four-byte boundary.
void parseBlock(const Bytes& bytes, std::size_t at, const std::string& path, VersionInfo& info) {
    // The block's length is clamped to the buffer, so neither its value nor its children are read
    // beyond it.
    const std::size_t end = std::min(bytes.size(), at + read16(bytes, at));
    const std::size_t valueLength = read16(bytes, at + 2);
    const bool text = read16(bytes, at + 4) == 1;
    const auto [key, afterKey] = utf16At(bytes, at + 6, end);
    std::size_t child = aligned(afterKey);
    // Fixed versions are taken only from the root block, and only when its value is long enough
    // for the 52-byte fixed structure and starts with that structure's signature.
    if (path.empty() && key == "VS_VERSION_INFO" && valueLength >= 52 && read32(bytes, child) == 0xFEEF04BD) {
        // Each version is two 32-bit words, most significant first, split into high and low 16
        // bits; for example, words 0x00000001 and 0x00000009 give {0, 1, 0, 9}.
        const auto four = [&](std::size_t offset) {
            const std::uint32_t high = read32(bytes, child + offset), low = read32(bytes, child + offset + 4);
            return std::vector<unsigned>{high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF};
        };
        info.fileVersion = four(8);
        info.productVersion = four(16);
    }
    // Keys from every level share one map, so a later block with the same key replaces an earlier
    // one.
    if (text && valueLength > 0) info.strings[key] = utf16At(bytes, child, end).first;
    // Text value lengths count UTF-16 units, while binary ones count bytes.
    child = aligned(child + (text ? valueLength * 2 : valueLength));
    // Requires room for the 6-byte header; a zero length ends the walk, since the loop would
    // otherwise not advance.
    while (child + 6 < end && read16(bytes, child) > 0) {
        // The growing path only marks the child as not being the root.
        parseBlock(bytes, child, path + "/" + key, info);
        child = aligned(child + read16(bytes, child));
    }
}

}  // namespace

std::optional<VersionInfo> VersionInfo::parse(const std::vector<std::uint8_t>& resource) {
    VersionInfo info;
    parseBlock(resource, 0, "", info);
    // Without fixed versions the resource counts as unparsed, even if strings were found.
    if (info.fileVersion.empty()) return std::nullopt;
    return info;
}
