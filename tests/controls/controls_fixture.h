#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_fonts.h"
#include "app/localizations_provider.h"
#include "app/theme.h"
#include "archive/completed_artwork_providers.h"
#include "catalogue/catalogue_providers.h"
#include "catalogue/catalogue_source.h"
#include "l10n/game_localizations.h"
#include "l10n/message_catalog.h"
#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/errors.h"
#include "platform/frame_ticker.h"
#include "platform/state_container.h"
#include "state/memory_storage_backend.h"
#include "state/progress_store.h"
#include "support/test_support.h"

namespace tinterra::testing {

// PNG bytes of an image of `size` filled with `colour`.
inline QByteArray pngOf(const QColor& colour, QSize size = {2, 2}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A catalogue source that serves only thumbnails: red for the coloured one, grey for the plain
// one, unless told otherwise. It notes every request; with `holdReplies` each request waits
// until the test completes its entry of `held`.
class ThumbnailSource : public CatalogueSource {
public:
    struct Request {
        std::string id;
        std::string batchId;
        bool colour;
    };

    QCoro::Task<CataloguePtr> loadCatalogue() override {
        throw StateError("This source has thumbnails only");
        CataloguePtr none;
        co_return none;
    }
    QCoro::Task<PicturePtr> loadPicture(PictureMeta) override {
        throw StateError("This source has thumbnails only");
        PicturePtr none;
        co_return none;
    }
    QCoro::Task<QByteArray> loadThumbnail(PictureMeta meta, bool colour) override {
        requests.push_back({meta.id, meta.batchId, colour});
        if (holdReplies) {
            Completion<QByteArray> reply;
            held.push_back(reply);
            QByteArray bytes = co_await reply;
            co_return bytes;
        }
        co_await yieldToEventLoop();
        if (failing) throw HttpError(503);
        QByteArray bytes = replyBytes ? *replyBytes : pngOf(colour ? colourThumbnail : greyThumbnail);
        co_return bytes;
    }

    static constexpr QColor colourThumbnail = theme::hex(0xE02020);
    static constexpr QColor greyThumbnail = theme::hex(0x808080);

    std::vector<Request> requests;
    bool holdReplies = false;
    std::vector<Completion<QByteArray>> held;
    bool failing = false;
    std::optional<QByteArray> replyBytes;
};

// A picture record as the catalogue lists it.
inline PictureMeta pictureMeta(const std::string& id, std::int64_t side = 64, std::int64_t colours = 5) {
    PictureMeta meta;
    meta.id = id;
    meta.batchId = "2026-01-01";
    meta.title = "Picture " + id;
    meta.category = "animals";
    meta.width = side;
    meta.height = side;
    meta.colours = colours;
    meta.cells = side * side;
    meta.frames = 1;
    return meta;
}

inline bool near(const QColor& actual, const QColor& expected, int tolerance = 8) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// `over` seen through `colour` at its alpha.
inline QColor blended(const QColor& colour, const QColor& over, double opacity = 1.0) {
    const double a = colour.alphaF() * opacity;
    auto mix = [a](int top, int bottom) { return static_cast<int>(std::lround(top * a + bottom * (1 - a))); };
    return QColor(mix(colour.red(), over.red()), mix(colour.green(), over.green()),
                  mix(colour.blue(), over.blue()));
}

// A widget drawn with its children over an opaque backdrop.
inline QImage renderOver(QWidget& widget, const QColor& backdrop = Qt::black) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(backdrop);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A state container with the entries the controls read, each under the test's control: the
// messages, the progress store on a memory save, the catalogue source, the archive's failure
// and a counting reconciliation. Widgets go into `host`, which is shown.
class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QFontDatabase::families().contains(QString::fromLatin1(theme::fonts::icons))) loadAppFonts();
    }

    ControlsTest() {
        progress = std::make_shared<ProgressStore>(
            std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>()), today);
        container = std::make_unique<StateContainer>(std::vector<Override>{
            localizationsProvider.overrideWith([this](Ref&) { return messages; }),
            progressProvider.overrideWith([this](Ref& ref) {
                ref.notifyOn(progress.get(), &ProgressStore::changed);
                return progress;
            }),
            catalogueSourceProvider.overrideWith([this](Ref&) { return currentSource; }),
            artworkArchiveErrorProvider.overrideWith([this](Ref&) { return archiveFailure; }),
            completedArtworkReconciliationProvider.overrideWith(
                [this](Ref&) -> QCoro::Task<ArtworkReconciled> { return countReconciliation(); }),
        });
        host.resize(640, 640);
        host.show();
    }

    void setMessages(GameLocalizations next) {
        messages = std::move(next);
        container->invalidate(localizationsProvider);
        container->flush();
    }

    void setSource(std::shared_ptr<ThumbnailSource> next) {
        currentSource = std::move(next);
        container->invalidate(catalogueSourceProvider);
        container->flush();
    }

    void setArchiveFailure(std::optional<ArtworkArchiveFailure> failure) {
        archiveFailure = std::move(failure);
        container->invalidate(artworkArchiveErrorProvider);
        container->flush();
    }

    void advance(int ms) {
        clock.advanceMs(ms);
        frames.deliverFrame();
    }

    // A language of `tag`'s formats and plural rules with a few texts of its own (the others
    // fall back to English).
    static GameLocalizations language(const std::string& tag, std::vector<MessageEntry> entries) {
        return GameLocalizations(tag, std::make_shared<const MessageCatalog>(std::move(entries)));
    }

    QCoro::Task<ArtworkReconciled> countReconciliation() {
        ++reconciliations;
        co_return ArtworkReconciled{};
    }

    const std::string today = "2026-01-05";
    ManualClock clock;
    FrameSource frames{clock, FrameSource::Driver::manual};
    GameLocalizations messages = GameLocalizations::english();
    std::shared_ptr<ProgressStore> progress;
    std::shared_ptr<ThumbnailSource> source = std::make_shared<ThumbnailSource>();
    std::shared_ptr<CatalogueSource> currentSource = source;
    std::optional<ArtworkArchiveFailure> archiveFailure;
    int reconciliations = 0;
    std::unique_ptr<StateContainer> container;
    QWidget host;  // last, so the widgets go before the container they listen to
};

}  // namespace tinterra::testing
