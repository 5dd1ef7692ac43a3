#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/picture_meta.h"
#include "support/images.h"

namespace tinterra::testing {

// A square picture record with its matching pix text, for building service content in tests.
struct SamplePicture {
    PictureMeta meta;
    std::string pix;
};

// A side × side picture whose cells are all colour 0 except the first row's cells of colour 1.
SamplePicture samplePicture(const std::string& id, const std::string& batchId, int side = 4);

// A batch JSON object listing the given records.
Json batchJson(const std::string& id, const std::vector<PictureMeta>& records);

// Batches of pictures laid out as the content service and the shipped assets publish them.
struct PublishedBatch {
    std::string id;
    std::vector<SamplePicture> pictures;
    std::optional<std::string> sha;
};

// The content manifest of the batches.
Json manifestJson(const std::vector<PublishedBatch>& batches);

// Every file of the batches by path relative to the root: "manifest.json",
// "batches/<b>/batch.json", and each picture's "image.pix", "thumb.png", "thumb_colour.png".
std::map<std::string, QByteArray> publishedFiles(const std::vector<PublishedBatch>& batches);

// Writes those files below `root`.
void writeFiles(const QString& root, const std::map<std::string, QByteArray>& files);

}  // namespace tinterra::testing
