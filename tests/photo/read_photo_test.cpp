/*
 * Tests readPhoto, which reads a photo file from a path into a QImage or throws PhotoRejected
 * carrying a PhotoProblem and a message. The fixture writes each input into its own temporary
 * folder. The cases show that the file's content, not its name, decides the format, and that the
 * file's orientation is applied. They also show that faults in the data, a missing file and a
 * folder all give notAnImage, while only the size limits give tooBig.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <functional>
#include <ostream>
#include <string>

#include "photo/photo_picture.h"
#include "photo_images.h"
#include "support/files.h"
#include "support/hostile_images.h"
#include "support/images.h"

namespace tinterra {
namespace {

using testing::flatPhoto;

// A bitwise CRC-32 with the reversed polynomial 0xEDB88320, starting from all ones and inverted at
// the end, as PNG chunks use. 0u - (crc & 1u) is all ones only when the low bit is set, so the
// polynomial is folded in only then.
std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small real PNG whose header then claims another size (its checksum made to match), so only
// the header is too big: nothing that large exists to decode.
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray png;
    {
        // The 4 x 4 image lives only in this block. Its pixel data stays as it is while the
        // header's size changes.
        QImage small(4, 4, QImage::Format_RGB32);
        small.fill(Qt::red);
        png = testing::pngOf(small);
    }
    // Signature (8), then the IHDR chunk: length (4), "IHDR" (4), width, height, ...
    QByteArray ihdr = png.mid(12, 4 + 13);
    qToBigEndian(width, ihdr.data() + 4);
    qToBigEndian(height, ihdr.data() + 8);
    png.replace(12, ihdr.size(), ihdr);
    std::array<char, 4> crc{};
    // A PNG chunk's checksum covers its type and data but not its length. So it is taken over the
    // 17 bytes from offset 12 and written right after them, at offset 29.
    qToBigEndian(crc32(ihdr), crc.data());
    png.replace(12 + ihdr.size(), 4, QByteArray(crc.data(), 4));
    return png;
}

class ReadPhoto : public ::testing::Test {
public:
    // A test cannot go on without its folder, so SetUp stops it when the folder is not valid.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        testing::writeFile(path, bytes);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(ReadPhoto, ReadsAPngAsItIs) {
    const QImage photo =
        flatPhoto(QSize(30, 20), QColor("#123456"), {{QRect(0, 0, 10, 20), QColor("#FEDCBA")}});
    const QImage read = readPhoto(write("photo.png", testing::pngOf(photo)));
    ASSERT_EQ(read.size(), QSize(30, 20));
    // PNG is lossless, so the left stripe and the background read back exactly.
    EXPECT_EQ(read.pixel(0, 0), qRgb(0xFE, 0xDC, 0xBA));
    EXPECT_EQ(read.pixel(29, 19), qRgb(0x12, 0x34, 0x56));
}

TEST_F(ReadPhoto, AppliesTheOrientationOfTheFile) {
    // Landscape, red on the left; stored with "turn a quarter clockwise to show": shown portrait
    // with red at the top.
    const QImage photo = flatPhoto(QSize(40, 20), Qt::blue, {{QRect(0, 0, 20, 20), Qt::red}});
    QImageWriter writer(dir.filePath("turned.jpg"), "jpeg");
    ASSERT_TRUE(writer.supportsOption(QImageIOHandler::ImageTransformation))
        << "this Qt cannot write an orientation into a JPEG";
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    writer.setQuality(95);
    ASSERT_TRUE(writer.write(photo)) << writer.errorString().toStdString();

    // Stored as 40 x 20 with a quarter turn, the image must read back as 20 x 40. The loose
    // thresholds allow for JPEG loss.
    const QImage read = readPhoto(writer.fileName());
    ASSERT_EQ(read.size(), QSize(20, 40));
    EXPECT_GT(qRed(read.pixel(10, 5)), 200);
    EXPECT_LT(qBlue(read.pixel(10, 5)), 60);
    EXPECT_GT(qBlue(read.pixel(10, 35)), 200);
    EXPECT_LT(qRed(read.pixel(10, 35)), 60);
}

TEST_F(ReadPhoto, ReadsByContentWhateverTheName) {
    const QImage photo = flatPhoto(QSize(8, 8), QColor("#336699"));
    // PNG bytes under a .jpg name are still read.
    const QImage read = readPhoto(write("photo.jpg", testing::pngOf(photo)));
    EXPECT_EQ(read.size(), QSize(8, 8));
}

struct RefusedCase {
    const char* name;
    std::function<QString(ReadPhoto&)> make;
    PhotoProblem problem;
};

void PrintTo(const RefusedCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class RefusedPhoto : public ReadPhoto, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPhoto, IsRefusedWithItsProblem) {
    const QString path = GetParam().make(*this);
    // readPhoto must throw. If it returns, FAIL is reached; an exception of another type escapes
    // to gtest and fails the test too.
    try {
        readPhoto(path);
        FAIL() << "accepted";
    } catch (const PhotoRejected& rejected) {
        EXPECT_EQ(rejected.problem, GetParam().problem);
        EXPECT_FALSE(std::string(rejected.what()).empty());
    }
}

// Padded, many-scan and cut-short files, a BMP, a missing file and a folder all give notAnImage,
// just like text does. 10000 x 6000 is 60 megapixels in the header alone, and the hole past
// maxPhotoBytes makes the file too long without storing its bytes.
INSTANTIATE_TEST_SUITE_P(
    Photo, RefusedPhoto,
    ::testing::Values(
        RefusedCase{"TextNamedPng",
                    [](ReadPhoto& test) { return test.write("notes.png", "just some words\n"); },
                    PhotoProblem::notAnImage},
        RefusedCase{"EmptyFile", [](ReadPhoto& test) { return test.write("empty.jpg", ""); },
                    PhotoProblem::notAnImage},
        RefusedCase{"TruncatedPng",
                    [](ReadPhoto& test) {
                        return test.write("cut.png",
                                          testing::pngOf(flatPhoto(QSize(64, 64), Qt::red)).left(40));
                    },
                    PhotoProblem::notAnImage},
        // Files whose decoding costs far more than their pixels, or that end early.
        RefusedCase{
            "PngWithFarMoreDataThanItsRows",
            [](ReadPhoto& test) { return test.write("padded.png", testing::paddedPng(64, 64, 10'000'000)); },
            PhotoProblem::notAnImage},
        RefusedCase{"JpegWithThousandsOfScans",
                    [](ReadPhoto& test) {
                        return test.write("scans.jpg", testing::manyScanJpeg({64, 64}, 2000));
                    },
                    PhotoProblem::notAnImage},
        RefusedCase{"JpegCutShort",
                    [](ReadPhoto& test) {
                        return test.write("cut.jpg", testing::ordinaryJpeg({320, 200}).chopped(500));
                    },
                    PhotoProblem::notAnImage},
        RefusedCase{"BitmapIsNoPhotoFormat",
                    [](ReadPhoto& test) {
                        return test.write("photo.bmp",
                                          testing::encoded(flatPhoto(QSize(8, 8), Qt::red), "bmp"));
                    },
                    PhotoProblem::notAnImage},
        RefusedCase{"MissingFile", [](ReadPhoto& test) { return test.dir.filePath("nothing-here.png"); },
                    PhotoProblem::notAnImage},
        RefusedCase{"Folder", [](ReadPhoto& test) { return test.dir.path(); }, PhotoProblem::notAnImage},
        RefusedCase{"HeaderOverFiftyMegapixels",
                    [](ReadPhoto& test) { return test.write("huge.png", pngClaiming(10000, 6000)); },
                    PhotoProblem::tooBig},
        RefusedCase{"FileOverOneHundredMegabytes",
                    [](ReadPhoto& test) {
                        // A real PNG at the start, then a hole: the file system writes nothing.
                        const QString path =
                            test.write("long.png", testing::pngOf(flatPhoto(QSize(8, 8), Qt::red)));
                        QFile file(path);
                        // EXPECT is used rather than ASSERT, because gtest's ASSERT macros need a
                        // function returning void and this lambda returns the path.
                        EXPECT_TRUE(file.resize(maxPhotoBytes + 1));
                        return path;
                    },
                    PhotoProblem::tooBig}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A phone's 48-megapixel photo (8000 x 6000) is within the pixel rule and is read, although it
// needs more memory than Qt allows an image by default; a JPEG comes decoded at a reduced size,
// its shape kept.
TEST_F(ReadPhoto, ReadsAFortyEightMegapixelPhoto) {
    QImage photo(8000, 6000, QImage::Format_RGB32);
    photo.fill(QColor(0x30, 0x90, 0xD0));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.save(&buffer, "JPEG", 50));
    }
    // Dropping the source image frees its memory before the read.
    photo = QImage();
    const QImage read = readPhoto(write("phone.jpg", jpeg));
    // 8000 x 6000 comes back as 2048 x 1536, keeping the 4 : 3 shape. The blue channel may stray
    // up to 6 from 0xD0 through JPEG loss at quality 50.
    EXPECT_EQ(read.size(), QSize(2048, 1536));
    const QColor middle = read.pixelColor(1024, 768);
    EXPECT_NEAR(middle.blue(), 0xD0, 6);
}

}  // namespace
}  // namespace tinterra
