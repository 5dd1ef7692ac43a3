#include "content_fixtures.h"

#include <QBuffer>
#include <QImage>

namespace tinterra::testing {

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
    sample.pix = "PIX 1\nid " + id + "\ntitle Picture " + id + "\ncategory cute\nsize " +
                 std::to_string(side) + " " + std::to_string(side) +
                 "\npalette #000000 #FFFFFF\nframes 1\npar 60\n\n";
    for (int row = 0; row < side; ++row)
        sample.pix += std::string(static_cast<std::size_t>(side), row ? '0' : '1') + "\n";
    return sample;
}

Json batchJson(const std::string& id, const std::vector<PictureMeta>& records) {
    Json pictures = Json::array();
    for (const PictureMeta& record : records) pictures.push_back(record.toJson());
    return Json{{"id", id}, {"count", records.size()}, {"pictures", pictures}};
}

QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace tinterra::testing
