#pragma once

#include <memory>
#include <optional>

#include "archive/completed_artwork_archive.h"
#include "platform/state_container.h"

namespace tinterra {

// The archive of finished images on the open save's storage; its finished test reads the
// progress at the moment of the call. Disposed with its entry.
extern const Provider<std::shared_ptr<CompletedArtworkArchive>> completedArtworkProvider;

// The value of a finished reconciliation (it has no result).
struct ArtworkReconciled {};

// Brings the archive in step with the finished pictures, in ascending id order. Runs again when
// a picture is finished for the first time, when the archive, the catalogue source or the
// catalogue changes, and when it is invalidated (the notice's retry).
extern const AsyncProvider<ArtworkReconciled> completedArtworkReconciliationProvider;

// The archive's current failure, or none.
extern const Provider<std::optional<ArtworkArchiveFailure>> artworkArchiveErrorProvider;

}  // namespace tinterra
