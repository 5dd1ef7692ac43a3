// libFuzzer target for a content manifest from the service: any bytes must either be refused
// with one of the content errors or give entries that keep the manifest rules, whose kept form
// reads back the same. The parsed tree is copied and written too, as the refresh does.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <set>

#include "catalogue/content_rules.h"
#include "fuzz_common.h"
#include "platform/errors.h"

using namespace tinterra;
using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<content::ManifestEntry> entries;
    try {
        const Json manifest = content::parseJsonObject(bytes, "Unsupported content manifest");
        const Json copy = manifest;
        require(copy.dump() == manifest.dump());
        entries = content::checkManifest(manifest);
    } catch (const FormatError&) {
        return 0;
    }
    require(entries.size() <= static_cast<std::size_t>(content::kMaxBatches));
    std::set<std::string> folded;
    for (const content::ManifestEntry& entry : entries) {
        require(content::safeContentId(entry.id));
        require(folded.insert(content::foldedId(entry.id)).second);
        require(entry.count >= 0 && entry.count <= content::kMaxBatchCount);
        require(!entry.sha || (entry.sha->size() >= 16 && entry.sha->size() <= 64));
    }
    require(content::checkManifest(content::manifestJson(entries)) == entries);
    try {
        content::checkKeptLimits(entries);
    } catch (const FormatError&) {
    }
    return 0;
}
