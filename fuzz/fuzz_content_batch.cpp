// libFuzzer target for a batch file from the service: any bytes must either be refused with one
// of the content errors or decode into records that keep the record bounds; the kept form of an
// accepted batch is written, read back and decodes to the same records.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "catalogue/content_rules.h"
#include "fuzz_common.h"
#include "platform/errors.h"

using namespace tinterra;
using fuzzing::require;

namespace {

bool withinBounds(const PictureMeta& record) {
    try {
        content::checkPictureRecord(record);
        return true;
    } catch (const FormatError&) {
        return false;
    }
}

// The manifest entry the batch claims to be, so that its records get decoded.
content::ManifestEntry claimedEntry(const Json& batch) {
    content::ManifestEntry entry{"b", 0, std::nullopt};
    const auto id = batch.find("id");
    if (id != batch.end() && id->is_string() && content::safeContentId(id->get<std::string>()))
        entry.id = id->get<std::string>();
    const auto pictures = batch.find("pictures");
    if (pictures != batch.end() && pictures->is_array() && pictures->size() <= 1000)
        entry.count = static_cast<std::int64_t>(pictures->size());
    return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const Json batch = content::parseJsonObject(bytes, "Incomplete content batch");
        require(Json(batch).dump() == batch.dump());
        const content::ManifestEntry entry = claimedEntry(batch);
        const Json manifest = content::manifestJson({entry});
        const Catalogue decoded = content::decodeContent(manifest, {{entry.id, batch}});
        require(static_cast<std::int64_t>(decoded.pictures().size()) == entry.count);
        for (const PictureMeta& record : decoded.pictures()) {
            require(withinBounds(record) && record.batchId == entry.id);
        }
        const content::KeptContent kept = content::keepDecoded(manifest, decoded);
        const content::KeptContent reread = content::parseSavedContent(content::encodeSavedContent(kept));
        require(reread.manifest == kept.manifest && reread.batches == kept.batches);
        require(content::decodeContent(reread.manifest, reread.batches).pictures() == decoded.pictures());
    } catch (const FormatError&) {
    }
    return 0;
}
