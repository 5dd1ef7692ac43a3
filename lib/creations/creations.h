#pragma once

#include <qcoro/qcorotask.h>

#include <string>

#include "pixfmt/picture.h"
#include "platform/state_container.h"

namespace tinterra {

// Keeps a picture made from a photo under a fresh creation id and returns the id; the catalogue
// shows it from then on. Fails with the store's error when it could not be kept.
QCoro::Task<std::string> keepCreation(StateContainer& container, pixfmt::PixPicture picture);

// Deletes one of the player's own pictures with its progress and its finished image; the
// catalogue stops showing it. ArgumentError for an id that is not a creation's.
QCoro::Task<void> deleteCreation(StateContainer& container, std::string id);

// What a delete cut short left of the player's own pictures that the list no longer names: their
// progress and their finished images go. Run once at start.
QCoro::Task<void> sweepLeftoversOfDeletedCreations(StateContainer& container);

}  // namespace tinterra
