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
#include "state/bounded_json.h"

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

// Bounds that no real catalogue comes near (a few batches a year of a few dozen pictures), so
// that no manifest can make the game hold or write without end. Beyond them the content is
// refused: "Too many content batches" (entries of a manifest, and batches kept), "Content
// catalogue is too large" (pictures kept, or the bytes of the kept catalogue) and "Too many
// content categories" (each category is a row of the library).
inline constexpr std::int64_t kMaxBatches = 1000;
inline constexpr std::int64_t kMaxKeptPictures = 20'000;
inline constexpr std::int64_t kMaxCategories = 100;
inline constexpr std::int64_t kSavedContentLimit = 16'777'216;

// Every JSON text of content, fetched or kept, is parsed within these: valid content is four to
// six levels deep, and the largest object is the kept catalogue's map of batches.
inline constexpr JsonLimits kContentJsonLimits{.maxDepth = 32, .maxObjectMembers = 1024};

inline constexpr const char* kManifestPath = "manifest.json";
inline constexpr const char* kPictureFile = "image.pix";
inline constexpr const char* kPlainThumbnailFile = "thumb.png";
inline constexpr const char* kColourThumbnailFile = "thumb_colour.png";

// Batch and picture ids: "^[a-zA-Z0-9][a-zA-Z0-9_-]{0,127}$", and not a name that Windows
// reserves for a device (CON, PRN, AUX, NUL, COM1–COM9, LPT1–LPT9 in any case), since ids
// become folder and file names of the local copies ("CON.png" is no file on Windows either).
bool safeContentId(std::string_view id);

// The id as a case-insensitive file system sees it; two ids of one catalogue must differ in it.
std::string foldedId(std::string_view id);

// The service's base URL with a "/" appended unless it ends in one. Throws ArgumentError
// "Content base must be an HTTPS origin/path" unless it is https with a host and has no user
// info, query or fragment.
std::string contentBaseUrl(std::string_view url);

// "batches/" + id + "/batch.json"; the id must already have passed the manifest check.
std::string batchPath(const std::string& batchId);

// "batches/" + batch id + "/" + picture id + "/" + file. Throws FormatError "Unsafe picture id"
// when either id breaks the content id rule.
std::string assetPath(const PictureMeta& meta, std::string_view file);

// Parses UTF-8 JSON of content that must be an object, within kContentJsonLimits. Throws
// FormatError "Content is nested too deeply" or "Content object has too many members" beyond
// the limits, and FormatError(problem) for anything else that is not a JSON object.
Json parseJsonObject(const QByteArray& bytes, const char* problem);

struct ManifestEntry {
    std::string id;
    std::int64_t count = 0;
    std::optional<std::string> sha;  // null and absent are the same

    bool operator==(const ManifestEntry&) const = default;
};

// Checks a content manifest. Throws FormatError "Unsupported content manifest" (version or
// shape), "Too many content batches" or "Invalid manifest batch" (an entry; ids must differ
// in more than letter case).
std::vector<ManifestEntry> checkManifest(const Json& manifest);

// The kept form of manifest entries: {"version":1,"batches":[{"id","count"[,"sha"]},…]}.
Json manifestJson(const std::vector<ManifestEntry>& entries);

// Throws FormatError "Too many content batches" or "Content catalogue is too large" when these
// entries would keep more batches or pictures than the limits allow.
void checkKeptLimits(const std::vector<ManifestEntry>& entries);

// Throws FormatError "Published immutable batch changed" when an entry the game already has
// comes back with another sha or count.
void checkBatchUnchanged(const ManifestEntry& saved, const ManifestEntry& published);

// The bounds of one service record (ids, never a player's own id, title, sizes, animation, tags). Uniqueness
// of ids over the manifest is the decoder's job. Throws FormatError "Invalid picture metadata".
void checkPictureRecord(const PictureMeta& meta);
// The same bounds without the ids (title, sizes, animation, tags).
void checkPictureBounds(const PictureMeta& meta);

// Batch id → batch JSON object.
using BatchMap = std::map<std::string, Json>;

// Decodes a manifest with its batches into a catalogue: batches newest (descending id) first,
// records in batch order then file order. Throws FormatError "Unsupported content manifest",
// "Invalid manifest batch", "Too many content batches", "Content catalogue is too large",
// "Incomplete content batch", "Invalid picture metadata" (ids must also differ in more than
// letter case), "Too many content categories" or "Cyclic picture replacement".
Catalogue decodeContent(const Json& manifest, const BatchMap& batches);

// Throws FormatError "Invalid picture metadata" when a fetched record's id differs only by
// letter case from a shipped one (the same id replaces the shipped record and is fine).
void checkIdsAgainstShipped(const Catalogue& fetched, const Catalogue& shipped);

// Fetched content as the game keeps it: the manifest in use and every batch fetched so far,
// reduced to the fields the checks read (the received trees are never kept).
struct KeptContent {
    Json manifest = manifestJson({});
    BatchMap batches;
};

// The kept form of content that decodeContent accepted: the manifest's entries, and for each
// batch {"id","count","pictures":[records]} rebuilt from the decoded records.
KeptContent keepDecoded(const Json& manifest, const Catalogue& decoded);

// The saved copy of fetched content: {"manifest": …, "batches": {id: batch, …}}. Reading throws
// FormatError "Unsupported saved content" for anything else (or a file above
// kSavedContentLimit) and the content limit errors; writing throws FormatError
// "Content catalogue is too large" above kSavedContentLimit.
KeptContent parseSavedContent(const QByteArray& bytes);
QByteArray encodeSavedContent(const KeptContent& content);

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
// Also "Invalid PNG thumbnail" for a PNG whose decoding costs far more than its pixels (more
// image data than its rows need, or anything after them).
void checkThumbnail(const QByteArray& bytes);

// The side a kept thumbnail is at most: a tile's, with room for a sharp screen.
inline constexpr int kKeptThumbnailSide = 512;

// A downloaded thumbnail as the game keeps it: checked, decoded once, at most kKeptThumbnailSide
// a side (its shape kept), and written again as a plain PNG with nothing but its pixels.
QByteArray cleanThumbnail(const QByteArray& bytes);

}  // namespace tinterra::content
