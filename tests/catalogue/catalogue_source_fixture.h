/*
 * Shared fixture for the CDN catalogue source tests. It ships one batch of two pictures in a
 * folder, starts an HTTPS test server on loopback, and provides a file-backed save folder.
 * makeSource joins these into a CdnCatalogueSource that uses the shipped folder as fallback
 * content and a fetcher that trusts the server's certificates. publish serves every file of the
 * given batches from the server.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/cdn_catalogue_source.h"
#include "content_fixtures.h"
#include "state/file_storage_backend.h"
#include "support/https_test_server.h"

namespace tinterra::testing {

inline std::vector<std::string> ids(const std::vector<PictureMeta>& records) {
    std::vector<std::string> out;
    for (const PictureMeta& record : records) out.push_back(record.id);
    return out;
}

// Shipped pictures in a folder, a content service on loopback and a save folder on disk.
class CdnCatalogueSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shippedDir.isValid() && saveDir.isValid());
        writeFiles(shippedDir.path(), publishedFiles({shippedBatch}));
        QString problem;
        server = HttpsTestServer::start(&problem);
        ASSERT_TRUE(server) << problem.toStdString();
        backend = std::make_shared<FileStorageBackend>(saveDir.path());
        options.extraCaCertificates = server->certificates();
        // A stalled download fails after this timeout, which keeps the stalling cases quick.
        options.timeout = std::chrono::milliseconds(500);
    }

    std::shared_ptr<CdnCatalogueSource> makeSource(std::string base = {}) {
        return CdnCatalogueSource::create(
            backend, {base.empty() ? server->baseUrl().toStdString() : base,
                      std::make_shared<AssetCatalogueSource>(shippedDir.path()), contentFetcher(options)});
    }

    void publish(const std::vector<PublishedBatch>& batches) {
        for (const auto& [path, bytes] : publishedFiles(batches)) {
            server->serve(QString::fromStdString(path), bytes);
        }
    }

    // The saved catalogue lives at content/catalogue.json under the save folder; other keys name
    // other saved files.
    QString savedFile(const QString& key = "content/catalogue.json") const { return saveDir.filePath(key); }

    PublishedBatch shippedBatch{"2025-12-01",
                                {samplePicture("star", "2025-12-01"), samplePicture("moon", "2025-12-01")},
                                std::nullopt};
    // Only firstBatch carries a sha. Its dog is made with 6, which the asset tests read back as
    // the picture's width.
    PublishedBatch firstBatch{"2026-01-01",
                              {samplePicture("cat", "2026-01-01"), samplePicture("dog", "2026-01-01", 6)},
                              "0123456789abcdef"};
    PublishedBatch secondBatch{"2026-02-01", {samplePicture("fox", "2026-02-01")}, std::nullopt};

    QTemporaryDir shippedDir;
    QTemporaryDir saveDir;
    std::unique_ptr<HttpsTestServer> server;
    std::shared_ptr<FileStorageBackend> backend;
    FetchOptions options;
};

}  // namespace tinterra::testing
