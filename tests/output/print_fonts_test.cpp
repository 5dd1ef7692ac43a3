#include "app/print_fonts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontInfo>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace tinterra::testing {
namespace {

// The build lays out the fonts beside the programs; CTest also names that folder.
QString fontsFolder() {
    const QString binDir = qEnvironmentVariable("TINTERRA_BIN_DIR", QCoreApplication::applicationDirPath());
    return binDir + "/data/assets/fonts";
}

// Every test draws with the program's own Roboto, as the game does.
class PrintFontsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { loadPrintFonts(fontsFolder()); }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new PrintFontsEnvironment);

TEST(PrintFonts, LoadsRobotoFromTheFontsFolder) {
    EXPECT_TRUE(loadPrintFonts(fontsFolder())) << fontsFolder().toStdString();
    const QImage page(10, 10, QImage::Format_RGB32);
    const QFontInfo info(printFont(46, page));
    EXPECT_EQ(info.family(), QString(kPrintFontFamily));
    EXPECT_EQ(info.weight(), QFont::DemiBold);
    EXPECT_NEAR(info.pixelSize(), 46, 1);
}

TEST(PrintFonts, AFolderWithoutTheFontAddsNothing) {
    const QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(loadPrintFonts(empty.path()));
}

}  // namespace
}  // namespace tinterra::testing
