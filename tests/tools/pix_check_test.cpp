/*
 * Runs the built tinterra-tool as a child process with "pix check" and file paths, then checks its
 * exit status and standard output. Each test writes pix texts into a fresh temporary folder and
 * expects one output line per path, in the order the paths were given. The status is 0 when every
 * file passed, 1 when any failed and 2 for a usage error.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

// A one-frame 7 by 6 picture with LF line endings; its filled cells per row are 4, 7, 7, 5, 3 and
// 1, which gives the 27 cells the tool reports.
const QByteArray kHeart =
    "PIX 1\nid heart\ntitle Heart\ncategory shapes\nsize 7 6\npalette #1A1A1A #FF4D6D #FFB3C1\nframes 1\npar "
    "60\n\n"
    ".00.00.\n0110110\n0121110\n.01110.\n..010..\n...0...\n";
// The same format with CRLF endings, a non-ASCII title and an fps line; its first frame fills 5
// cells and its second 1, and the tool reports 5.
const QByteArray kBlink =
    "PIX 1\r\nid blink\r\ntitle Étoile\r\ncategory shapes\r\nsize 3 3\r\npalette #FFD93D #140F1C\r\nframes "
    "2\r\n"
    "fps 2\r\npar 20\r\n\r\n.0.\r\n010\r\n.0.\r\n\r\n...\r\n.1.\r\n...\r\n";

// exitCode stays -1 when the tool did not start, did not finish in time or did not exit normally.
struct ToolRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output, one entry per line
    QByteArray errors;
};

class PixCheck : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Returns the full path; the QFile closes as it goes out of scope, so the bytes are on disk
    // before the tool reads them.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    static ToolRun run(const QStringList& files) {
        // The test programs are built beside the tool, so their own folder serves when the
        // variable is not set.
        const QString bin = qEnvironmentVariable("TINTERRA_BIN_DIR", QCoreApplication::applicationDirPath());
        QProcess tool;
        tool.start(QDir(bin).filePath("tinterra-tool"), QStringList{"pix", "check"} + files);
        ToolRun result;
        // 10 seconds to start and 30 to finish; on either failure the test fails and the process
        // is killed so it does not outlive the test.
        if (!tool.waitForStarted(10'000) || !tool.waitForFinished(30'000)) {
            ADD_FAILURE() << "tinterra-tool did not run from TINTERRA_BIN_DIR=" << bin.toStdString();
            tool.kill();
            tool.waitForFinished(5'000);
            return result;
        }
        result.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
        // Empty pieces are dropped, so the newline that ends the last line adds no empty entry.
        for (const QByteArray& line : tool.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty()) result.lines.push_back(line.toStdString());
        }
        result.errors = tool.readAllStandardError();
        return result;
    }

    QTemporaryDir dir;
};

std::string s(const QString& text) {
    return text.toStdString();
}

TEST_F(PixCheck, PrintsSizeFramesColoursAndCellsOfGoodPictures) {
    const QString heart = write("heart.pix", kHeart);
    const QString blink = write("blink.pix", kBlink);
    const ToolRun result = run({heart, blink});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.lines, (std::vector<std::string>{
                                s(heart) + ": ok 7x6, 1 frames, 3 colours, 27 cells",
                                s(blink) + ": ok 3x3, 2 frames, 2 colours, 5 cells",
                            }));
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.toStdString();
}

// Exit status 1 once any file fails, while the good picture between the bad ones still prints its
// ok line.
TEST_F(PixCheck, ReportsTheExceptionTextOnTheFailingFileAndGoesOn) {
    const QString heart = write("heart.pix", kHeart);
    const QString header = write("header.pix", "PIX 1\nid x\ntitle\n");
    const QString empty = write("empty.pix", "");
    const QString row = write("row.pix", QByteArray(kHeart).replace("0121110", "01211A0"));
    const ToolRun result = run({header, heart, empty, row});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.lines,
              (std::vector<std::string>{
                  s(header) + ": PixFormatException(line 3): header line must be \"key value\"",
                  s(heart) + ": ok 7x6, 1 frames, 3 colours, 27 cells",
                  s(empty) + ": PixFormatException(line 1): expected \"PIX 1\" on the first line",
                  s(row) + ": PixFormatException(line 12): \"A\" is not a base-36 index or \".\"",
              }));
}

TEST_F(PixCheck, ReportsFilesThatCannotBeRead) {
    const QString missing = dir.filePath("missing.pix");
    const QString folder = dir.filePath("folder.pix");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString heart = write("heart.pix", kHeart);
    const ToolRun result = run({missing, folder, heart});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.lines, (std::vector<std::string>{
                                s(missing) + ": cannot read the file",
                                s(folder) + ": cannot read the file: it is a folder",
                                s(heart) + ": ok 7x6, 1 frames, 3 colours, 27 cells",
                            }));
}

TEST_F(PixCheck, RejectsTextThatIsNotUtf8) {
    // Each is a good picture whose title holds one broken sequence.
    const std::vector<std::pair<QString, QByteArray>> cases = {
        {"latin1.pix", "\xE9t\xE9"},         // Latin-1 bytes
        {"stray.pix", "\x80"},               // continuation byte without a lead
        {"overlong.pix", "\xC0\xAF"},        // "/" in two bytes
        {"surrogate.pix", "\xED\xA0\x80"},   // UTF-16 surrogate half
        {"beyond.pix", "\xF4\x90\x80\x80"},  // above U+10FFFF
        {"truncated.pix", "\xE2\x82"},       // sequence cut short
    };
    QStringList files;
    std::vector<std::string> expected;
    // Each case replaces the title value inside an otherwise good copy of kHeart, so the broken
    // sequence is the only fault.
    for (const auto& [name, title] : cases) {
        files << write(name, QByteArray(kHeart).replace("title Heart", "title " + title));
        expected.push_back(s(files.back()) + ": not UTF-8 text");
    }
    // The same file cut in the middle of its last character, at the very end of the text.
    files << write("cut.pix", kHeart + "\xE2\x82");
    expected.push_back(s(files.back()) + ": not UTF-8 text");

    const ToolRun result = run(files);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.lines, expected);
}

TEST_F(PixCheck, AcceptsUtf8TitleAndByteOrderMark) {
    const QString emoji =
        write("emoji.pix", QByteArray(kHeart).replace("title Heart", "title C\xC5\x93ur \xF0\x9F\x92\x96"));
    // The three bytes in front are a UTF-8 byte order mark; the file is still expected to pass as
    // starting with "PIX 1".
    const QString bom = write("bom.pix", "\xEF\xBB\xBF" + kHeart);
    const ToolRun result = run({emoji, bom});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.lines, (std::vector<std::string>{
                                s(emoji) + ": ok 7x6, 1 frames, 3 colours, 27 cells",
                                s(bom) + ": ok 7x6, 1 frames, 3 colours, 27 cells",
                            }));
}

TEST_F(PixCheck, WithoutFilesPrintsUsage) {
    // With no files the tool prints nothing on standard output and its usage on standard error,
    // with status 2.
    const ToolRun result = run({});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_TRUE(result.errors.contains("pix check FILE")) << result.errors.toStdString();
}

}  // namespace
