#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include "catalogue/picture_meta.h"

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

// A PNG image of the given size.
QByteArray pngBytes(int width, int height);

}  // namespace tinterra::testing
