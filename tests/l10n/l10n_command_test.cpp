/*
 * Runs the built tool as a child process with the "l10n" subcommand and checks its standard output
 * and exit code. "check" validates catalogue files and prints one verdict per file. "template"
 * prints the English catalogue. "resolve", "number", "duration", "date" and "text" expose locale
 * matching, formatting and message filling. Malformed arguments end with exit code 2. runTool
 * reads only standard output, so messages on standard error are never compared.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "catalog_fixtures.h"
#include "qstring_print.h"
#include "support/files.h"

namespace tinterra {
namespace {

// exitCode is -1 until runTool fills it in. out holds standard output decoded as UTF-8.
struct ToolRun {
    int exitCode = -1;
    QString out;
};

// Runs the built tinterra-tool with "l10n" and `args`.
ToolRun runTool(const QStringList& args) {
    const QString program = testing::builtProgram("tinterra-tool");
    // This is EXPECT rather than ASSERT because runTool returns a value. A missing program then
    // shows up as a failed wait and a wrong exit code.
    EXPECT_TRUE(QFileInfo::exists(program)) << "build tinterra-tool first: " << program.toStdString();
    QProcess process;
    process.start(program, QStringList{"l10n"} + args);
    // Waits at most 30 000 ms for the tool to exit.
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

TEST(L10nCommand, CheckReportsOkOrTheFirstBrokenRule) {
    const QTemporaryDir dir;
    // Writes raw bytes, so deliberately broken JSON can be stored too.
    const auto write = [&](const QString& name, const std::string& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    };
    // A German catalogue whose common.resume text lacks the {percent} placeholder.
    nlohmann::json noPercent = test::germanCatalogue();
    noPercent["common.resume"]["text"] = "{title} fertig";
    const QString good = write("de.json", test::germanCatalogue().dump());
    // The English template saved under the Russian name. It lacks the "few" plural form that
    // Russian needs.
    const QString russian = write("ru.json", test::englishTemplate().dump());
    // JSON that stops after a key.
    const QString broken = write("it.json", "{\"common.retry\":");
    // The content is valid, but the name uses an underscore, which the game never looks for.
    const QString unknownTag = write("de_DE.json", test::germanCatalogue().dump());
    // The faulty file goes in a second folder so it can also be named de.json, like the good one.
    QTemporaryDir other;
    const QString faulty = QDir(other.path()).filePath("de.json");
    {
        QFile file(faulty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(noPercent.dump()));
    }

    // check reports the files in argument order and exits with 1 if any is rejected. A run with
    // only the good file exits with 0.
    const ToolRun run = runTool({"check", good, russian, broken, unknownTag, faulty});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << run.out.toStdString();
    EXPECT_EQ(lines[0], good + ": ok");
    // Each rejected file reports only its first broken rule, naming the message key.
    EXPECT_EQ(lines[1],
              russian +
                  ": rejected: \"create_screen.colour_count\": the plural category \"few\" that \"ru\" needs "
                  "is missing");
    EXPECT_EQ(lines[2], broken + ": rejected: not valid JSON");
    // Only the start of this message is fixed; the rest is not compared.
    EXPECT_TRUE(lines[3].startsWith(unknownTag + ": rejected: the game loads no catalogue file named"))
        << lines[3].toStdString();
    EXPECT_EQ(lines[4], faulty + ": rejected: \"common.resume\": the placeholder {percent} is missing");

    EXPECT_EQ(runTool({"check", good}).exitCode, 0);
}

TEST(L10nCommand, TemplateIsTheEnglishCatalogueFile) {
    // The template output must equal catalogTemplate() character for character.
    const ToolRun run = runTool({"template"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(), catalogTemplate());
}

// "resolve" with no tag gives en-GB; with several tags it gives the first one that matches. "text"
// reads name=value pairs and takes the plural count from --count. en-CA uses the en-US catalogue,
// hence "Color".
TEST(L10nCommand, ResolveAndFormatForATag) {
    const struct {
        QStringList args;
        QString out;
    } cases[] = {
        {{"resolve"}, "en-GB\n"},
        {{"resolve", "ga-IE", "de-AT"}, "de\n"},
        {{"resolve", "zh_TW"}, "zh-Hant\n"},
        {{"number", "ar", "1234567"}, QStringLiteral("١٬٢٣٤٬٥٦٧\n")},
        {{"number", "de", "-1234.5"}, QStringLiteral("-1.234,5\n")},
        {{"duration", "en", "65000"}, QStringLiteral("\u206601:05\u2069\n")},
        {{"date", "de", "2026-03-05"}, QStringLiteral("Donnerstag, 5. März 2026\n")},
        // Shipped catalogue files are used where present; English otherwise.
        {{"text", "en-CA", "common.palette_a11y", "number=3"}, QStringLiteral("Color \u20663\u2069\n")},
        {{"text", "en", "common.colours", "count=1", "--count", "1"},
         QStringLiteral("\u20661\u2069 colour\n")},
        {{"text", "en", "common.no_results", "query=cute"},
         QStringLiteral("Nothing tagged “\u2068cute\u2069” yet\n")},
        {{"text", "en", "common.no_results", "query=12"},
         QStringLiteral("Nothing tagged “\u206612\u2069” yet\n")},
        {{"text", "en", "no.such_key"}, "no.such_key\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_EQ(run.out, c.out) << c.args.join(' ').toStdString();
    }
}

// Each case must exit with 2: no subcommand, an impossible date, a non-numeric number, a
// fractional duration, --count with no value, an argument with no "=", and "check" with no files.
TEST(L10nCommand, RejectsMalformedArguments) {
    for (const QStringList& args :
         {QStringList{}, QStringList{"date", "de", "2026-02-30"}, QStringList{"number", "de", "12x"},
          QStringList{"duration", "de", "1.5"}, QStringList{"text", "en", "common.retry", "--count"},
          QStringList{"text", "en", "common.retry", "novalue"}, QStringList{"check"}}) {
        EXPECT_EQ(runTool(args).exitCode, 2) << args.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace tinterra
