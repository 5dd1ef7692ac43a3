#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/picture_meta.h"

namespace tinterra {

// Pictures the player made from a photo have ids that begin with "my-" (in any letter case);
// content may not use such ids, so the two can never clash.
bool isCreationId(std::string_view id);

// The immutable set of batches and picture records with the queries the screens ask. A refresh
// builds a new one; holders share it through CataloguePtr. Derived sets are built once, on first
// use, because screens query them on every rebuild.
class Catalogue {
public:
    // Whether the list of the player's own pictures was found damaged and made again.
    enum class OwnList { intact, repaired };

    // Batch ids newest first; records in the order given; the player's own pictures newest
    // first. Throws FormatError "Cyclic picture replacement" when a replacement chain loops.
    Catalogue(std::vector<std::string> batches, std::vector<PictureMeta> pictures,
              std::vector<PictureMeta> creations = {}, OwnList ownList = OwnList::intact);

    const std::vector<std::string>& batches() const { return batchIds; }
    const std::vector<PictureMeta>& pictures() const { return records; }
    // The player's own pictures, newest first. Found by `find`, but in none of the lists below.
    const std::vector<PictureMeta>& creations() const { return ownPictures; }
    bool creationsRepaired() const { return ownListState == OwnList::repaired; }

    const std::set<std::string>& supersededIds() const { return superseded; }
    const std::vector<PictureMeta>& activePictures() const;
    const std::vector<std::string>& activeBatchIds() const;

    // The record with that id, current, superseded or the player's own; null when there is none.
    const PictureMeta* find(const std::string& id) const;
    bool isSuperseded(const std::string& id) const { return superseded.contains(id); }

    // The first active record whose replacement chain passes `id`; null when none.
    const PictureMeta* activeReplacementFor(const std::string& id) const;

    using TagLabel = std::function<std::string(const std::string& tag)>;
    using TitleOf = std::function<std::string(const std::string& id, const std::string& title)>;
    std::vector<PictureMeta> search(const std::string& query, const TagLabel& tagLabel,
                                    const TitleOf& titleOf) const;

    // Known categories in display order, then any other word in text order.
    const std::vector<std::string>& categories() const;
    std::vector<PictureMeta> animated() const;
    const std::vector<PictureMeta>& newest() const;
    // Every tag word of the active records (difficulty included), most used first.
    const std::vector<std::string>& trendingTags() const;
    std::vector<PictureMeta> inCategory(const std::string& category) const;

    static const std::vector<std::string>& knownCategories();

private:
    template <typename Visit>
    void walkChain(const PictureMeta& record, Visit visit) const;
    void checkChains() const;

    std::vector<std::string> batchIds;
    std::vector<PictureMeta> records;
    std::vector<PictureMeta> ownPictures;
    OwnList ownListState;
    std::unordered_map<std::string, std::size_t> indexById;
    std::unordered_map<std::string, std::size_t> creationIndexById;
    std::set<std::string> superseded;

    mutable std::optional<std::vector<PictureMeta>> active;
    mutable std::optional<std::vector<std::string>> activeBatches;
    mutable std::optional<std::vector<std::string>> categoryList;
    mutable std::optional<std::vector<PictureMeta>> newestList;
    mutable std::optional<std::vector<std::string>> trending;
};

using CataloguePtr = std::shared_ptr<const Catalogue>;

}  // namespace tinterra
