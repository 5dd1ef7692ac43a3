// How long the game takes to refuse the costliest images an attacker can send, against reading an
// ordinary image of the same pixel size, and against what decoding the hostile file costs a
// decoder that is given it. Photos go through the game's reader, thumbnails through the content
// check, both on real files and bytes made at start.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include "catalogue/content_rules.h"
#include "photo/photo_picture.h"
#include "platform/errors.h"
#include "support/hostile_images.h"

namespace tinterra {
namespace {

using namespace testing;

constexpr QSize kPhotoSize{4000, 3000};  // a 12-megapixel phone photo

// Every file once, in one folder for the run.
struct Files {
    QTemporaryDir folder;
    QString ordinaryJpegPath, ordinaryPngPath, scansPath, paddedPath;
    QByteArray ordinaryThumbnail, paddedThumbnail, paddedThumbnailWithin;

    Files() {
        ordinaryJpegPath = write("ordinary.jpg", ordinaryJpeg(kPhotoSize));
        ordinaryPngPath = write("ordinary.png", paddedPng(kPhotoSize.width(), kPhotoSize.height(), 0));
        scansPath = write("scans.jpg", manyScanJpeg(kPhotoSize, 2000));
        paddedPath = write("padded.png", paddedPng(kPhotoSize.width(), kPhotoSize.height(), 1'000'000'000));
        ordinaryThumbnail = paddedPng(64, 64, 0);
        paddedThumbnail = paddedPng(64, 64, 1'000'000'000);    // far over what the rows need
        paddedThumbnailWithin = paddedPng(64, 64, 4'000'000);  // within the compressed allowance
    }

    QString write(const char* name, const QByteArray& bytes) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
        return path;
    }
};

Files& files() {
    static Files made;
    return made;
}

void readsPhoto(benchmark::State& state, const QString& path) {
    for (auto _ : state) benchmark::DoNotOptimize(readPhoto(path).constBits());
}

void refusesPhoto(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        try {
            readPhoto(path);
            state.SkipWithError("the hostile photo was accepted");
            return;
        } catch (const PhotoRejected&) {
        }
    }
}

// What a decoder given the file works through, without the game's check before it.
void decodesUnchecked(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        QImageReader reader(path);
        benchmark::DoNotOptimize(reader.read().constBits());
    }
}

void checksThumbnail(benchmark::State& state, const QByteArray& bytes, bool hostile) {
    for (auto _ : state) {
        bool refused = false;
        try {
            content::checkThumbnail(bytes);
        } catch (const Error&) {
            refused = true;
        }
        if (refused != hostile) {
            state.SkipWithError(hostile ? "the hostile thumbnail was accepted" : "the thumbnail was refused");
            return;
        }
    }
}

void BM_Photo_OrdinaryJpeg(benchmark::State& s) {
    readsPhoto(s, files().ordinaryJpegPath);
}
void BM_Photo_OrdinaryPng(benchmark::State& s) {
    readsPhoto(s, files().ordinaryPngPath);
}
void BM_Photo_Refuse_Jpeg2000Scans(benchmark::State& s) {
    refusesPhoto(s, files().scansPath);
}
void BM_Photo_Refuse_PngPadded1GB(benchmark::State& s) {
    refusesPhoto(s, files().paddedPath);
}
void BM_Photo_Unchecked_Jpeg2000Scans(benchmark::State& s) {
    decodesUnchecked(s, files().scansPath);
}
void BM_Photo_Unchecked_PngPadded1GB(benchmark::State& s) {
    decodesUnchecked(s, files().paddedPath);
}
void BM_Thumbnail_Ordinary(benchmark::State& s) {
    checksThumbnail(s, files().ordinaryThumbnail, false);
}
void BM_Thumbnail_Refuse_Padded1GB(benchmark::State& s) {
    checksThumbnail(s, files().paddedThumbnail, true);
}
void BM_Thumbnail_Refuse_Padded4MB(benchmark::State& s) {
    checksThumbnail(s, files().paddedThumbnailWithin, true);
}

BENCHMARK(BM_Photo_OrdinaryJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photo_Refuse_Jpeg2000Scans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photo_Unchecked_Jpeg2000Scans)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Photo_OrdinaryPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photo_Refuse_PngPadded1GB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photo_Unchecked_PngPadded1GB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Thumbnail_Ordinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnail_Refuse_Padded1GB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnail_Refuse_Padded4MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinterra

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tinterra::files();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
