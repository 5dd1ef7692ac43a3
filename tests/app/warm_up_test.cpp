#include <gtest/gtest.h>

#include <QThreadPool>

#include "app/router.h"
#include "app/theme.h"
#include "catalogue/asset_catalogue_source.h"
#include "catalogue/catalogue_providers.h"
#include "controls/picture_tile.h"
#include "main/startup_warm_up.h"
#include "platform/clock.h"
#include "platform/state_container.h"
#include "screens/library_screen.h"
#include "screens/picture_row.h"
#include "state/app_storage.h"
#include "state/memory_storage_backend.h"
#include "state/storage_providers.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::waitUntil;

// The start-up worker reads the catalogue and draws the tiles' card while the UI thread builds
// and paints the Library: both go through the same caches (ThreadSanitizer sees any race).
TEST(StartupWarmUp, TheLibraryPaintsTheSameCardWhileTheWorkerDrawsIt) {
    warmUpInBackground("en-GB", 1.0);
    auto backend = std::make_shared<MemoryStorageBackend>();
    StateContainer container(
        {appStorageProvider.overrideWithValue(std::make_shared<AppStorage>(backend)),
         catalogueSourceProvider.overrideWithValue(std::shared_ptr<CatalogueSource>(
             std::make_shared<AssetCatalogueSource>(AssetCatalogueSource::defaultRoot())))});
    ManualClock clock;
    FrameSource frames{clock, FrameSource::Driver::manual};
    Router router;
    LibraryScreen library(container, router, frames);
    library.resize(1280, 720);
    library.show();
    ASSERT_TRUE(
        waitUntil([&] { return !library.rows().empty() && !library.rows().front()->tiles().empty(); }));

    // Under the card, where its shadow falls and no thumbnail or text reaches.
    PictureTile* tile = library.rows().front()->tiles().front();
    const int side = theme::library::rowTileSize;
    const QRect belowCard(0, side, side, theme::controls::tileTextGap);
    std::vector<QImage> paints;
    do {
        paints.push_back(tile->grab(belowCard).toImage());
        QCoreApplication::processEvents();
    } while (QThreadPool::globalInstance()->activeThreadCount() > 0 && paints.size() < 1000);
    QThreadPool::globalInstance()->waitForDone();
    const QImage settled = tile->grab(belowCard).toImage();
    for (const QImage& paint : paints) EXPECT_TRUE(paint == settled);
}

}  // namespace
}  // namespace tinterra
