#pragma once

#include <qcoro/qcorotask.h>

#include <QThreadPool>
#include <functional>
#include <memory>

#include "canvas/sprites.h"
#include "platform/state_container.h"

namespace tinterra {

// Runs `build` on a thread of `pool` and resumes with the sprites on the calling thread, or with
// the error the build threw.
QCoro::Task<SpritesPtr> loadSprites(QThreadPool* pool, std::function<Sprites()> build = buildSprites);

// The sprites of the whole run, drawn once on a worker when first needed.
extern const AsyncProvider<SpritesPtr> spritesProvider;

}  // namespace tinterra
