/*
 * Runs the sprite build on a pool thread inside a shared pointer and awaits it; the provider uses
 * the global pool and the default build.
 */
#include "canvas/sprites_provider.h"

#include "platform/on_worker.h"

namespace tinterra {

QCoro::Task<SpritesPtr> loadSprites(QThreadPool* pool, std::function<Sprites()> build) {
    // Wrapping inside the lambda keeps both the drawing and the shared allocation on the worker.
    std::function<SpritesPtr()> work = [build = std::move(build)] {
        return std::make_shared<const Sprites>(build());
    };
    QCoro::Task<SpritesPtr> drawing = onWorker(pool, std::move(work));
    SpritesPtr sprites = co_await std::move(drawing);
    co_return sprites;
}

const AsyncProvider<SpritesPtr> spritesProvider("spritesProvider", [](Ref&) -> QCoro::Task<SpritesPtr> {
    QCoro::Task<SpritesPtr> loading = loadSprites(QThreadPool::globalInstance());
    SpritesPtr sprites = co_await std::move(loading);
    co_return sprites;
});

}  // namespace tinterra
