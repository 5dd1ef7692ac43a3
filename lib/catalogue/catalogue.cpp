/*
 * Holds the immutable catalogue: lookups by id over both the content records and the player's own
 * pictures, replacement chains that follow replacesId, and lists derived from the active records.
 * The constructor indexes the ids, gathers every replaced id into superseded, and checks that no
 * chain loops. activePictures leaves out the superseded records, and the active batches,
 * categories, newest, trending, search and category lists all start from it. The cached lists live
 * in mutable optionals that are filled on their first call and never cleared.
 */
#include "catalogue/catalogue.h"

#include <QString>
#include <algorithm>
#include <map>
#include <unordered_set>

#include "platform/errors.h"

namespace tinterra {
namespace {

QString lower(const std::string& text) {
    return QString::fromStdString(text).toLower();
}

}  // namespace

// Compares only the first three characters with "my-", folding ASCII capitals: "My-cat" and "MY-x"
// pass, and "my" is too short.
bool isCreationId(std::string_view id) {
    constexpr std::string_view prefix = "my-";
    if (id.size() < prefix.size()) return false;
    for (std::size_t index = 0; index < prefix.size(); ++index) {
        const char letter = id[index] >= 'A' && id[index] <= 'Z' ? char(id[index] - 'A' + 'a') : id[index];
        if (letter != prefix[index]) return false;
    }
    return true;
}

Catalogue::Catalogue(std::vector<std::string> batches, std::vector<PictureMeta> pictures,
                     std::vector<PictureMeta> creations, OwnList ownList)
    : batchIds(std::move(batches)),
      records(std::move(pictures)),
      ownPictures(std::move(creations)),
      ownListState(ownList) {
    // insert_or_assign lets a later record with a repeated id take over the index, so find returns
    // the last one.
    for (std::size_t index = 0; index < records.size(); ++index) {
        indexById.insert_or_assign(records[index].id, index);
        // Any id named by some replacesId becomes superseded, whether or not a record with that id
        // exists.
        if (records[index].replacesId) superseded.insert(*records[index].replacesId);
    }
    for (std::size_t index = 0; index < ownPictures.size(); ++index)
        creationIndexById.insert_or_assign(ownPictures[index].id, index);
    checkChains();
}

const std::vector<std::string>& Catalogue::knownCategories() {
    static const std::vector<std::string> known{"cute",   "treasure", "games",  "tech",
                                                "people", "emoji",    "fantasy"};
    return known;
}

const PictureMeta* Catalogue::find(const std::string& id) const {
    // Content records are searched before the player's own, so an id found in both resolves to the
    // content record.
    if (const auto found = indexById.find(id); found != indexById.end()) return &records[found->second];
    const auto own = creationIndexById.find(id);
    return own == creationIndexById.end() ? nullptr : &ownPictures[own->second];
}

// Calls visit(id) for each id of the record's chain: its replacesId, then that record's, and so on,
// until a null replacesId, an id without a record, or visit returning false.
template <typename Visit>
void Catalogue::walkChain(const PictureMeta& record, Visit visit) const {
    const PictureMeta* current = &record;
    while (current->replacesId) {
        const std::string& next = *current->replacesId;
        if (!visit(next)) return;
        current = find(next);
        if (!current) return;
    }
}

void Catalogue::checkChains() const {
    // Ids already shown to end without a loop, so later walks stop early when they reach one.
    std::unordered_set<std::string> sound;
    for (const PictureMeta& record : records) {
        // Seeded with the start id, so a chain that leads back to it is caught: with A replacing B
        // and B replacing A, the walk from A throws on reaching A again.
        std::unordered_set<std::string> passed{record.id};
        std::vector<std::string> chain;
        walkChain(record, [&](const std::string& id) {
            if (sound.contains(id)) return false;
            if (!passed.insert(id).second) throw FormatError("Cyclic picture replacement");
            chain.push_back(id);
            return true;
        });
        sound.insert(chain.begin(), chain.end());
        // A record counts as sound only when the index points at it; a shadowed duplicate must not
        // mark the id that chains actually follow.
        if (find(record.id) == &record) sound.insert(record.id);
    }
}

const std::vector<PictureMeta>& Catalogue::activePictures() const {
    if (!active) {
        active.emplace();
        for (const PictureMeta& record : records) {
            // A record is active when no record replaces its id: if B replaces A, A is left out
            // even when B is itself superseded.
            if (!superseded.contains(record.id)) active->push_back(record);
        }
    }
    return *active;
}

const std::vector<std::string>& Catalogue::activeBatchIds() const {
    if (!activeBatches) {
        std::unordered_set<std::string> named;
        // Keeps the order of batchIds but drops batches whose records are all superseded.
        for (const PictureMeta& record : activePictures()) named.insert(record.batchId);
        activeBatches.emplace();
        for (const std::string& batch : batchIds) {
            if (named.contains(batch)) activeBatches->push_back(batch);
        }
    }
    return *activeBatches;
}

const PictureMeta* Catalogue::activeReplacementFor(const std::string& id) const {
    // Scans the active records in order and returns the first whose chain reaches id: with C
    // replacing B and B replacing A, asking for A returns C.
    for (const PictureMeta& candidate : activePictures()) {
        bool passes = false;
        walkChain(candidate, [&](const std::string& chainId) {
            passes = chainId == id;
            return !passes;
        });
        if (passes) return &candidate;
    }
    return nullptr;
}

std::vector<PictureMeta> Catalogue::search(const std::string& query, const TagLabel& tagLabel,
                                           const TitleOf& titleOf) const {
    // The query is trimmed and lowercased and loses its first '#', so " #Cute" becomes "cute".
    QString q = QString::fromStdString(query).trimmed().toLower();
    if (const qsizetype hash = q.indexOf(u'#'); hash >= 0) q.remove(hash, 1);
    std::vector<PictureMeta> found;
    if (q.isEmpty()) return found;
    const std::string word = q.toStdString();
    // A bare difficulty word matches only through difficultyTag, never through tags or titles.
    if (word == "easy" || word == "medium" || word == "hard") {
        for (const PictureMeta& record : activePictures()) {
            if (record.difficultyTag() == word) found.push_back(record);
        }
        return found;
    }
    // Raw tags are compared with the lowered query, while tag labels and both titles are
    // lowercased first.
    const auto matches = [&](const PictureMeta& record) {
        for (const std::string& tag : record.tags) {
            if (QString::fromStdString(tag).contains(q)) return true;
        }
        for (const std::string& tag : record.tags) {
            if (lower(tagLabel(tag)).contains(q)) return true;
        }
        return lower(record.title).contains(q) || lower(titleOf(record.id, record.title)).contains(q);
    };
    for (const PictureMeta& record : activePictures()) {
        if (matches(record)) found.push_back(record);
    }
    return found;
}

const std::vector<std::string>& Catalogue::categories() const {
    if (!categoryList) {
        // Known categories keep their fixed order; erasing them from the set leaves the rest to
        // append in set order: present {games, art, cute} gives cute, games, art.
        std::set<std::string> present;
        for (const PictureMeta& record : activePictures()) present.insert(record.category);
        categoryList.emplace();
        for (const std::string& known : knownCategories()) {
            if (present.erase(known)) categoryList->push_back(known);
        }
        categoryList->insert(categoryList->end(), present.begin(), present.end());
    }
    return *categoryList;
}

std::vector<PictureMeta> Catalogue::animated() const {
    std::vector<PictureMeta> found;
    for (const PictureMeta& record : activePictures()) {
        if (record.animated) found.push_back(record);
    }
    return found;
}

const std::vector<PictureMeta>& Catalogue::newest() const {
    if (!newestList) {
        newestList.emplace();
        // The active records of the first active batch; empty when nothing is active.
        if (!activeBatchIds().empty()) {
            const std::string& batch = activeBatchIds().front();
            for (const PictureMeta& record : activePictures()) {
                if (record.batchId == batch) newestList->push_back(record);
            }
        }
    }
    return *newestList;
}

const std::vector<std::string>& Catalogue::trendingTags() const {
    if (!trending) {
        std::map<std::string, int> counts;
        for (const PictureMeta& record : activePictures()) {
            std::set<std::string> tagSet;
            for (const std::string& tag : record.tags) {
                // Difficulty words found among the tags are dropped and difficultyTag's value is
                // added instead, and the set counts each tag once per record.
                if (tag != "easy" && tag != "medium" && tag != "hard") tagSet.insert(tag);
            }
            if (const auto difficulty = record.difficultyTag()) tagSet.insert(*difficulty);
            for (const std::string& tag : tagSet) ++counts[tag];
        }
        std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
        // The stable sort on count keeps equal counts in the map's alphabetical order.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        trending.emplace();
        for (const auto& entry : sorted) trending->push_back(entry.first);
    }
    return *trending;
}

std::vector<PictureMeta> Catalogue::inCategory(const std::string& category) const {
    std::vector<PictureMeta> found;
    for (const PictureMeta& record : activePictures()) {
        if (record.category == category) found.push_back(record);
    }
    return found;
}

}  // namespace tinterra
