#pragma once

#include <QString>
#include <memory>

#include "catalogue/catalogue_source.h"
#include "catalogue/creation_store.h"
#include "platform/first_frame_notifier.h"
#include "platform/state_container.h"

namespace tinterra {

// The player's own pictures on the open save's storage.
extern const Provider<std::shared_ptr<CreationStore>> creationStoreProvider;

// The catalogue source on the open save's storage, with the player's own pictures. Creating it starts the
// first load and then a refresh; their failures are dropped (the game works with what it has).
extern const Provider<std::shared_ptr<CatalogueSource>> catalogueSourceProvider;

// What creating that entry starts: the first load, then, once the launch has settled (its first
// frame is on screen), a refresh. Failures of either are dropped.
QCoro::Task<void> loadThenRefresh(std::shared_ptr<CatalogueSource> source, FirstFrameNotifier& launch);

// The current catalogue; recomputed whenever the source tells of a change.
extern const AsyncProvider<CataloguePtr> catalogueProvider;

// The parsed picture of one id; StateError "Unknown picture <id>" when the catalogue has no such
// record. The result, error included, stays for the run until a screen's retry invalidates it.
extern const AsyncProviderFamily<PicturePtr, QString> pictureProvider;

}  // namespace tinterra
