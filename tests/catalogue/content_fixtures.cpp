/*
 * Builds fake content-service files for the tests. samplePicture makes a square record with its
 * matching pix text. batchJson and manifestJson produce the batch and manifest JSON documents.
 * publishedFiles maps every relative path of a set of batches to its bytes, and writeFiles puts
 * such a map on disk below a root.
 */
#include "content_fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace tinterra::testing {

// The record fields match the pix text this function writes: with side 4 that is width and height
// 4, 16 cells, 2 colours, 1 frame and par 60.
SamplePicture samplePicture(const std::string& id, const std::string& batchId, int side) {
    SamplePicture sample;
    sample.meta.id = id;
    sample.meta.batchId = batchId;
    sample.meta.title = "Picture " + id;
    sample.meta.category = "cute";
    sample.meta.tags = {"test"};
    sample.meta.width = side;
    sample.meta.height = side;
    sample.meta.colours = 2;
    sample.meta.cells = side * side;
    sample.meta.frames = 1;
    sample.meta.fps = 0;
    sample.meta.par = 60;
    // The header ends with an empty line, and the cell rows follow it.
    sample.pix = "PIX 1\nid " + id + "\ntitle Picture " + id + "\ncategory cute\nsize " +
                 std::to_string(side) + " " + std::to_string(side) +
                 "\npalette #000000 #FFFFFF\nframes 1\npar 60\n\n";
    // Each row has one character per cell, as a palette index. Row 0 is all '1' and every later
    // row is all '0'.
    for (int row = 0; row < side; ++row)
        sample.pix += std::string(static_cast<std::size_t>(side), row ? '0' : '1') + "\n";
    return sample;
}

Json batchJson(const std::string& id, const std::vector<PictureMeta>& records) {
    Json pictures = Json::array();
    for (const PictureMeta& record : records) pictures.push_back(record.toJson());
    // count is taken from the number of records given, so the batch always agrees with its list.
    return Json{{"id", id}, {"count", records.size()}, {"pictures", pictures}};
}

Json manifestJson(const std::vector<PublishedBatch>& batches) {
    Json list = Json::array();
    for (const PublishedBatch& batch : batches) {
        Json entry{{"id", batch.id}, {"count", batch.pictures.size()}};
        // A nullopt sha leaves the member out instead of writing null.
        if (batch.sha) entry["sha"] = *batch.sha;
        list.push_back(entry);
    }
    return Json{{"version", 1}, {"batches", list}};
}

std::map<std::string, QByteArray> publishedFiles(const std::vector<PublishedBatch>& batches) {
    std::map<std::string, QByteArray> files;
    files["manifest.json"] = QByteArray::fromStdString(manifestJson(batches).dump());
    for (const PublishedBatch& batch : batches) {
        std::vector<PictureMeta> records;
        for (const SamplePicture& picture : batch.pictures) {
            records.push_back(picture.meta);
            const std::string folder = "batches/" + batch.id + "/" + picture.meta.id + "/";
            files[folder + "image.pix"] = QByteArray::fromStdString(picture.pix);
            // Both thumbnails are solid red, 16×16 plain and 32×32 colour, whatever the picture's
            // side.
            files[folder + "thumb.png"] = pngOf(Qt::red, QSize(16, 16));
            files[folder + "thumb_colour.png"] = pngOf(Qt::red, QSize(32, 32));
        }
        files["batches/" + batch.id + "/batch.json"] =
            QByteArray::fromStdString(batchJson(batch.id, records).dump());
    }
    return files;
}

void writeFiles(const QString& root, const std::map<std::string, QByteArray>& files) {
    for (const auto& [path, bytes] : files) {
        const QString file = root + '/' + QString::fromStdString(path);
        // The return value of mkpath is not checked; a folder that could not be made shows up as
        // the open failure below.
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        // An open failure or a short write throws std::runtime_error naming the path. WriteOnly
        // truncates any existing file.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            throw std::runtime_error("cannot write " + file.toStdString());
        }
    }
}

}  // namespace tinterra::testing
