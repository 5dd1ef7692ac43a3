#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/localizations_provider.h"
#include "app/router.h"
#include "catalogue/asset_catalogue_source.h"
#include "catalogue/catalogue_providers.h"
#include "catalogue/creation_store.h"
#include "catalogue/creations_source.h"
#include "create/create_screen.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/state_container.h"
#include "state/app_storage.h"
#include "state/memory_storage_backend.h"
#include "state/storage_io_error.h"
#include "state/storage_providers.h"
#include "support/files.h"
#include "support/test_support.h"

namespace tinterra::testing {

// A photo with many colours: the hue runs across, the lightness down.
inline QImage colourfulPhoto(int width = 300, int height = 200) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor::fromHsl(x * 359 / width, 200, 40 + y * 170 / height));
    return image;
}

// A photo of two flat halves, left and right.
inline QImage twoColourPhoto(QColor left, QColor right, int width = 200, int height = 200) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(left);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) image.setPixelColor(x, y, right);
    return image;
}

// A PNG file that says it is `width` × `height`, with no pixels: its size can be read, the
// image cannot.
inline QByteArray pngHeaderOf(quint32 width, quint32 height) {
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray typed = QByteArray(type) + data;
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : typed) {
            crc ^= static_cast<quint8>(byte);
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return bigEndian(static_cast<quint32>(data.size())) + typed + bigEndian(~crc);
    };
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", {}) + chunk("IEND", {});
}

// The distinct colours of an image's opaque pixels.
inline std::set<QRgb> coloursOf(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) colours.insert(image.pixel(x, y));
    return colours;
}

// A save kept in memory whose writes fail while `failing` is set.
class FlakyBackend : public MemoryStorageBackend {
public:
    QCoro::Task<void> write(QString key, QByteArray bytes) override {
        if (failing) throw StorageIoError("disk full");
        auto writing = MemoryStorageBackend::write(std::move(key), std::move(bytes));
        co_await std::move(writing);
    }

    bool failing = false;
};

// The game's state over an empty save kept in memory, with the shipped pictures and the
// player's own ones.
class GameStateFixture : public ::testing::Test {
protected:
    std::vector<Override> overrides() {
        return {appStorageProvider.overrideWithValue(storage),
                creationStoreProvider.overrideWithValue(creations),
                catalogueSourceProvider.overrideWithValue(
                    std::shared_ptr<CatalogueSource>(std::make_shared<CreationsCatalogueSource>(
                        std::make_shared<AssetCatalogueSource>(AssetCatalogueSource::defaultRoot()),
                        creations)))};
    }

    // The catalogue once it has settled.
    CataloguePtr catalogue() {
        CataloguePtr loaded;
        EXPECT_TRUE(waitUntil([&] {
            const auto value = container->read(catalogueProvider);
            if (!value.isLoading() && value.hasValue()) loaded = value.value();
            return loaded != nullptr;
        }));
        return loaded;
    }

    QString text(std::string_view key) { return container->read(localizationsProvider).text(key); }

    std::shared_ptr<FlakyBackend> backend = std::make_shared<FlakyBackend>();
    std::shared_ptr<AppStorage> storage = std::make_shared<AppStorage>(backend);
    std::shared_ptr<CreationStore> creations = std::make_shared<CreationStore>(backend);
    ManualClock clock;
    FrameSource frames{clock, FrameSource::Driver::manual};
    Router router;
    std::unique_ptr<StateContainer> container;
};

// A create screen in an empty save kept in memory, with a picker that answers what the test
// put in `nextPick` instead of opening the dialog.
class CreateFixture : public GameStateFixture {
protected:
    ~CreateFixture() override {
        screen.reset();
        container.reset();
    }

    CreateScreen& open(PhotoWork work = photoWork()) {
        container = std::make_unique<StateContainer>(overrides());
        router.push(QString::fromLatin1(routes::create));
        PhotoPicker picker = [this](QWidget*, const QString& title, const QString& filter,
                                    std::function<void(const QString&)> picked) {
            askedTitle = title;
            askedFilter = filter;
            if (nextPick) picked(*nextPick);
        };
        screen = std::make_unique<CreateScreen>(*container, router, frames, picker, std::move(work));
        screen->resize(1280, 720);
        screen->show();
        return *screen;
    }

    // Writes a file of the test's folder and gives its path.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        writeFile(path, bytes);
        return path;
    }
    QString photo(const QString& name, const QImage& image) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        return path;
    }

    // Picks through the screen's button, as a child would.
    void pick(const QString& path) {
        nextPick = path;
        screen->pickPhoto();
    }

    // The photo asked for last has been read and its picture for the choice wanted now is on screen.
    bool waitForPicture() {
        const bool shown =
            waitUntil([&] { return !screen->conversion().reading() && screen->conversion().upToDate(); });
        settleEvents();
        return shown;
    }

    QTemporaryDir folder;
    std::optional<QString> nextPick;
    QString askedTitle;
    QString askedFilter;
    std::unique_ptr<CreateScreen> screen;
};

}  // namespace tinterra::testing
