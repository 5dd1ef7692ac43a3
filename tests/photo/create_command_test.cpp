/*
 * Runs the built `tinterra-tool` as a child process against a photo drawn into a temporary folder.
 * One test checks the summary `create` prints, runs `pix check` on the result and parses the file;
 * the parameterised cases each break one input and expect exit code 1, a message and no output
 * file.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <string>

#include "photo_images.h"
#include "pixfmt/parser.h"
#include "support/files.h"

namespace tinterra {
namespace {

using testing::flatPhoto;

struct ToolRun {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

ToolRun runTool(const QStringList& args) {
    // The test programs are built beside the tool.
    const QString program = testing::builtProgram("tinterra-tool");
    QProcess tool;
    tool.start(program, args);
    ToolRun result;
    // Up to 10 s to start and 60 s to finish; on a timeout the process is killed and the result
    // keeps exit code -1 and empty output.
    if (!tool.waitForStarted(10'000) || !tool.waitForFinished(60'000)) {
        ADD_FAILURE() << "tinterra-tool did not run: " << program.toStdString();
        tool.kill();
        tool.waitForFinished(5'000);
        return result;
    }
    // A crash also reads as exit code -1.
    result.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    result.output = tool.readAllStandardOutput().toStdString();
    result.errors = tool.readAllStandardError().toStdString();
    return result;
}

class CreateCommand : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        photo = dir.filePath("photo.png");
        // A white 640 x 480 photo with one 200 x 200 square of a single colour.
        ASSERT_TRUE(flatPhoto(QSize(640, 480), Qt::white, {{QRect(100, 100, 200, 200), QColor("#C03050")}})
                        .save(photo, "PNG"));
    }

    QTemporaryDir dir;
    QString photo;
};

TEST_F(CreateCommand, WritesAPictureThatPixCheckAccepts) {
    const QString out = dir.filePath("mine.pix");
    const ToolRun created = runTool(
        {"create", photo, out, "--cells", "64", "--colours", "8", "--id", "my-square", "--title", "Square"});
    ASSERT_EQ(created.exitCode, 0) << created.errors;
    // 64 cells across 640 pixels makes a cell 10 pixels, so 480 rows give 48 and the square gives
    // 20 x 20 = 400 cells; its colour is the only one in the palette.
    EXPECT_EQ(created.output, out.toStdString() + ": 64x48, 1 colours, 400 cells\n");

    const ToolRun checked = runTool({"pix", "check", out});
    EXPECT_EQ(checked.exitCode, 0);
    EXPECT_EQ(checked.output, out.toStdString() + ": ok 64x48, 1 frames, 1 colours, 400 cells\n");

    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pixfmt::PixPicture picture = pixfmt::parsePix(file.readAll().toStdString());
    EXPECT_EQ(picture.id, "my-square");
    EXPECT_EQ(picture.title, "Square");
    EXPECT_EQ(picture.palette, std::vector<std::string>{"#C03050"});
    // Only the photo and the new picture remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left behind";
}

struct FailureCase {
    const char* name;
    QStringList options;  // after PHOTO and OUT
    // A text file named like a PNG when set; the next flag puts the output in a subfolder that
    // does not exist.
    bool photoIsText;
    bool outInMissingFolder;
    std::string message;
};

// Lets the test framework print a case by its name.
void PrintTo(const FailureCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class CreateCommandFails : public CreateCommand, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CreateCommandFails, WithExitOneAndAMessageAndNoFile) {
    const FailureCase& c = GetParam();
    QString source = photo;
    if (c.photoIsText) {
        source = dir.filePath("words.png");
        QFile text(source);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a photo\n");
    }
    const QString out = c.outInMissingFolder ? dir.filePath("missing/mine.pix") : dir.filePath("mine.pix");
    const ToolRun result = runTool(QStringList{"create", source, out} + c.options);
    EXPECT_EQ(result.exitCode, 1);
    // The message is matched as a substring, so a case may give only its start.
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    // No case may leave a file, whole or partial, at the output path.
    EXPECT_FALSE(QFile::exists(out));
}

INSTANTIATE_TEST_SUITE_P(
    Tool, CreateCommandFails,
    ::testing::Values(
        FailureCase{"NotAPhoto", {"--cells", "48", "--colours", "8"}, true, false, "not an image"},
        FailureCase{"CellsNotOffered",
                    {"--cells", "40", "--colours", "8"},
                    false,
                    false,
                    "--cells must be 32, 48 or 64"},
        FailureCase{"CellsNotANumber", {"--cells", "big", "--colours", "8"}, false, false, "--cells must be"},
        FailureCase{
            "TooFewColours", {"--cells", "32", "--colours", "3"}, false, false, "--colours must be 4 to 16"},
        FailureCase{"TooManyColours",
                    {"--cells", "32", "--colours", "17"},
                    false,
                    false,
                    "--colours must be 4 to 16"},
        FailureCase{
            "BadId", {"--cells", "32", "--colours", "8", "--id", "../up"}, false, false, "--id must be"},
        FailureCase{
            "UnwritableOut", {"--cells", "32", "--colours", "8"}, false, true, "cannot write the file"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace tinterra
