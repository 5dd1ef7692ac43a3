#pragma once

#include <QByteArray>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/picture_meta.h"

namespace pixfmt {
struct PixPicture;
}

namespace tinterra::content {

// The rules every piece of content service data must keep before the game uses or stores it.
// The refresh, the downloads and the publishers' checking tool all call these.

inline constexpr std::int64_t kManifestLimit = 1'048'576;
inline constexpr std::int64_t kBatchLimit = 4'194'304;
inline constexpr std::int64_t kPictureLimit = 16'777'216;
inline constexpr std::int64_t kThumbnailLimit = 4'194'304;
inline constexpr std::int64_t kMaxBatchCount = 1000;
inline constexpr int kMaxThumbnailSide = 2048;

inline constexpr const char* kManifestPath = "manifest.json";
inline constexpr const char* kPictureFile = "image.pix";
inline constexpr const char* kPlainThumbnailFile = "thumb.png";
inline constexpr const char* kColourThumbnailFile = "thumb_colour.png";

// Batch and picture ids: "^[a-zA-Z0-9][a-zA-Z0-9_-]{0,127}$".
bool safeContentId(std::string_view id);

// The service's base URL with a "/" appended unless it ends in one. Throws ArgumentError
// "Content base must be an HTTPS origin/path" unless it is https with a host and has no user
// info, query or fragment.
std::string contentBaseUrl(std::string_view url);

// "batches/" + id + "/batch.json"; the id must already have passed the manifest check.
std::string batchPath(const std::string& batchId);

// "batches/" + batch id + "/" + picture id + "/" + file. Throws FormatError "Unsafe picture id"
// when either id breaks the content id rule.
std::string assetPath(const PictureMeta& meta, std::string_view file);

// Parses UTF-8 JSON that must be an object; anything else throws FormatError(problem).
Json parseJsonObject(const QByteArray& bytes, const char* problem);

struct ManifestEntry {
    std::string id;
    std::int64_t count = 0;
    std::optional<std::string> sha;  // null and absent are the same

    bool operator==(const ManifestEntry&) const = default;
};

// Checks a content manifest. Throws FormatError "Unsupported content manifest" (version or
// shape) or "Invalid manifest batch" (an entry).
std::vector<ManifestEntry> checkManifest(const Json& manifest);

// Throws FormatError "Published immutable batch changed" when an entry the game already has
// comes back with another sha or count.
void checkBatchUnchanged(const ManifestEntry& saved, const ManifestEntry& published);

// The bounds of one service record (ids, title, sizes, animation, tags). Uniqueness of ids over
// the manifest is the decoder's job. Throws FormatError "Invalid picture metadata".
void checkPictureRecord(const PictureMeta& meta);

// Batch id → batch JSON object.
using BatchMap = std::map<std::string, Json>;

// Decodes a manifest with its batches into a catalogue: batches newest (descending id) first,
// records in batch order then file order. Throws FormatError "Unsupported content manifest",
// "Invalid manifest batch", "Incomplete content batch", "Invalid picture metadata" or
// "Cyclic picture replacement".
Catalogue decodeContent(const Json& manifest, const BatchMap& batches);

// The saved copy of fetched content: {"manifest": …, "batches": {id: batch, …}}.
struct SavedContent {
    Json manifest;
    BatchMap batches;
};
SavedContent parseSavedContent(const QByteArray& bytes);
QByteArray encodeSavedContent(const Json& manifest, const BatchMap& batches);

// A downloaded pix file must describe exactly its record. Throws FormatError
// "Picture does not match catalogue".
void checkPictureMatches(const pixfmt::PixPicture& picture, const PictureMeta& meta);

// Throws FormatError "Picture is not UTF-8 text" unless the bytes are valid UTF-8.
void requirePictureUtf8(const QByteArray& bytes);

// Decodes pix bytes (UTF-8) and checks them against the record; parse errors pass through as
// pixfmt::PixFormatException, bad UTF-8 throws FormatError "Picture does not match catalogue".
pixfmt::PixPicture parseContentPicture(const QByteArray& bytes, const PictureMeta& meta);

// A thumbnail must be a PNG of 1 to 2048 pixels a side that decodes. Throws FormatError
// "Invalid PNG thumbnail" or "Invalid thumbnail dimensions".
void checkThumbnail(const QByteArray& bytes);

}  // namespace tinterra::content
