// The Windows program as built: a 64-bit GUI executable that needs nothing beside it but the
// engine, with its manifest, icon and version block.

#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cctype>
#include <set>

#include "pe_file.h"

namespace {

// The resource types the tests look up; names are numeric ids such as 1 and 101.
constexpr std::uint32_t iconType = 3, iconGroupType = 14, versionType = 16, manifestType = 24;
constexpr std::uint16_t x86_64 = 0x8664, guiSubsystem = 2;

class ProgramResources : public ::testing::Test {
protected:
    // An ASSERT failing in SetUp ends the test before its body runs, so the bodies can use program
    // freely.
    void SetUp() override {
        auto read = PeFile::read(TINTERRA_WINDOWS_HOST_BIN_DIR "/Tinterra.exe");
        ASSERT_TRUE(read) << "Tinterra.exe is missing or not a 64-bit Windows program";
        program = std::move(*read);
    }

    PeFile program;
};

TEST_F(ProgramResources, IsA64BitGuiProgramThatImportsOnlySystemLibraries) {
    EXPECT_EQ(program.machine, x86_64);
    EXPECT_EQ(program.subsystem, guiSubsystem);
    // The compiler's runtime is linked in, and the engine is loaded when the program runs.
    const std::set<std::string> system = {"advapi32.dll", "dwmapi.dll", "kernel32.dll",
                                          "msvcrt.dll",   "ole32.dll",  "shcore.dll",
                                          "shell32.dll",  "user32.dll", "ucrtbase.dll"};
    ASSERT_FALSE(program.importedLibraries.empty());
    // The string is lowercased on a copy because names in the import table may carry any case.
    // Anything not in the set must be a system API set name starting with api-ms-win-.
    for (std::string library : program.importedLibraries) {
        std::transform(library.begin(), library.end(), library.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(system.count(library) || library.rfind("api-ms-win-", 0) == 0) << library;
    }
}

TEST_F(ProgramResources, ManifestAsksForNoElevationPerMonitorDpiAndWindows10) {
    const auto manifest = program.resource(manifestType, 1);
    ASSERT_TRUE(manifest);
    // The manifest bytes go to the XML reader as they are, with no conversion.
    QXmlStreamReader xml(QByteArray(reinterpret_cast<const char*>(manifest->data()), manifest->size()));
    std::string level, dpiAwareness;
    std::vector<std::string> systems;
    while (!xml.atEnd()) {
        // Only start elements matter. dpiAwareness supplies its text, the other two supply an
        // attribute, and a repeated requestedExecutionLevel keeps the last value.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QStringLiteral("requestedExecutionLevel"))
            level = xml.attributes().value("level").toString().toStdString();
        else if (xml.name() == QStringLiteral("dpiAwareness"))
            dpiAwareness = xml.readElementText().toStdString();
        else if (xml.name() == QStringLiteral("supportedOS"))
            systems.push_back(xml.attributes().value("Id").toString().toStdString());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(level, "asInvoker");
    EXPECT_EQ(dpiAwareness, "PerMonitorV2");
    EXPECT_EQ(systems, std::vector<std::string>{"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"});  // Windows 10
}

TEST_F(ProgramResources, CarriesTheIconUnder101WithItsImages) {
    const auto group = program.resource(iconGroupType, 101);
    ASSERT_TRUE(group);
    ASSERT_GE(group->size(), 6u);
    // An icon group is a 6-byte header with the image count in bytes 4–5, then 14-byte entries;
    // three images therefore need exactly 48 bytes.
    const std::size_t count = (*group)[4] | (*group)[5] << 8;
    ASSERT_EQ(group->size(), 6 + count * 14);
    std::vector<unsigned> sizes;
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint8_t* entry = group->data() + 6 + index * 14;
        // Byte 0 of an entry is the image width, and bytes 12–13 are the id of its image resource.
        sizes.push_back(entry[0]);
        const std::uint32_t image = entry[12] | entry[13] << 8;
        EXPECT_TRUE(program.resource(iconType, image)) << "icon image " << image;
    }
    // The sizes are compared in group order, so order matters as well as membership.
    EXPECT_EQ(sizes, (std::vector<unsigned>{16, 32, 48}));
}

TEST_F(ProgramResources, VersionBlockNamesTinterra0_1_0Build9) {
    const auto resource = program.resource(versionType, 1);
    ASSERT_TRUE(resource);
    auto version = VersionInfo::parse(*resource);
    ASSERT_TRUE(version);
    // The fixed numbers and the string table are checked separately, since the product version
    // text has its own form.
    EXPECT_EQ(version->fileVersion, (std::vector<unsigned>{0, 1, 0, 9}));
    EXPECT_EQ(version->productVersion, (std::vector<unsigned>{0, 1, 0, 9}));
    EXPECT_EQ(version->strings["FileVersion"], "0.1.0.9");
    EXPECT_EQ(version->strings["ProductVersion"], "0.1.0+9");
    EXPECT_EQ(version->strings["ProductName"], "Tinterra");
    EXPECT_EQ(version->strings["FileDescription"], "Tinterra");
    EXPECT_EQ(version->strings["OriginalFilename"], "Tinterra.exe");
}

}  // namespace
