/*
 * Checks that the game's fontconfig configuration, installed once for the whole suite before any
 * text is laid out, limits fontconfig to the shipped font folder and still lets Qt set every
 * script in a shipped font. SetUpTestSuite stores in `inUse` whether native::useFontConfiguration
 * accepted the configuration, and each test asserts that flag first. The layout helper reports
 * which families actually drew a text, so script fallback is visible. The last test checks that
 * native::useFontConfiguration refuses a configuration it cannot use and leaves the current
 * FcConfig in place.
 */
#include "native/font_configuration.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTextLayout>
#include <string>

#include "app/app_fonts.h"
#include "app/build_theme.h"

namespace tinterra {
namespace {

// Every test here runs under the game's own configuration, as the launcher sets it up before
// the first text.
class ShippedFontConfiguration : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The outcome is stored rather than asserted here, so that each test reports a refused
        // configuration on its own.
        inUse = native::useFontConfiguration(shippedFontConfiguration());
        setShippedFontsInstalled();
    }

    static inline bool inUse = false;
};

// The families that a text's glyphs were drawn from, in order.
std::string familiesDrawing(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    // glyphRuns() is filled only after a line has been created between beginLayout() and
    // endLayout().
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    // Each run's raw font is the font that drew its glyphs after fallback, so "ぬりえ" in the
    // Japanese theme gives "Noto Sans CJK JP" rather than the family that was asked for.
    for (const QGlyphRun& run : layout.glyphRuns()) families << run.rawFont().familyName();
    return families.join(QStringLiteral(", ")).toStdString();
}

TEST_F(ShippedFontConfiguration, ListsTheShippedFontsAndNoneOfTheSystems) {
    ASSERT_TRUE(inUse);
    const QStringList families = QFontDatabase::families();
    for (const char* shipped :
         {"Noto Sans", "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Sans Devanagari", "Noto Sans Bengali",
          "Noto Sans Thai", "Noto Sans CJK JP", "Noto Color Emoji", "Roboto", "Material Icons Round"}) {
        EXPECT_TRUE(families.contains(QLatin1String(shipped))) << shipped;
    }
    // Both sides are canonical paths, so links or relative parts in either path still compare by
    // prefix; the trailing '/' keeps a sibling folder whose name merely starts with the same text
    // from matching.
    const QString shippedFolder = QDir(appFontsDirectory()).canonicalPath() + QLatin1Char('/');
    // FcSetSystem holds the fonts that the current configuration found in its font folders.
    FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
    ASSERT_NE(fonts, nullptr);
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        ASSERT_EQ(FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file), FcResultMatch);
        const QString canonical =
            QFileInfo(QFile::decodeName(reinterpret_cast<const char*>(file))).canonicalFilePath();
        EXPECT_TRUE(canonical.startsWith(shippedFolder)) << canonical.toStdString();
    }
}

TEST_F(ShippedFontConfiguration, TheGameSetsItsTextsInItsOwnFontsWithoutRegisteringThem) {
    ASSERT_TRUE(inUse);
    loadFontsFor("ja");
    loadRemainingFonts();
    // Registering would have made application font 0.
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(0).isEmpty());

    const QFont japanese = buildTheme("ja").font;
    EXPECT_EQ(QFontInfo(japanese).family().toStdString(), "Noto Sans");
    EXPECT_EQ(familiesDrawing(QStringLiteral("Paint"), japanese), "Noto Sans");
    EXPECT_EQ(familiesDrawing(QStringLiteral("ぬりえ"), japanese), "Noto Sans CJK JP");
    EXPECT_EQ(familiesDrawing(QStringLiteral("\U0001F984"), buildTheme("en").font), "Noto Color Emoji");
    // A family the game never names, as a toolkit default would be.
    EXPECT_EQ(familiesDrawing(QStringLiteral("Paint"), QFont(QStringLiteral("Helvetica"))), "Noto Sans");
}

TEST_F(ShippedFontConfiguration, AConfigurationThatCannotServeIsRefusedAndTheCurrentOneStays) {
    ASSERT_TRUE(inUse);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&](const QString& name, const QByteArray& content) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    // The "no fonts" case points at this folder, which exists but holds no font files;
    // prefix="relative" makes fontconfig resolve it against the configuration file's own folder.
    QDir(folder.path()).mkdir(QStringLiteral("empty"));
    const struct {
        const char* what;
        QString file;
    } cases[] = {
        {"missing", folder.filePath(QStringLiteral("none.conf"))},
        {"not XML", write(QStringLiteral("broken.conf"), "<fontconfig><dir>")},
        {"no fonts",
         write(QStringLiteral("empty.conf"),
               "<?xml version=\"1.0\"?><fontconfig><dir prefix=\"relative\">empty</dir></fontconfig>")},
    };
    // Captured once, so that every refused case is compared against the same configuration.
    FcConfig* current = FcConfigGetCurrent();
    for (const auto& refused : cases) {
        EXPECT_FALSE(native::useFontConfiguration(refused.file)) << refused.what;
        EXPECT_EQ(FcConfigGetCurrent(), current) << refused.what;
    }
}

}  // namespace
}  // namespace tinterra
