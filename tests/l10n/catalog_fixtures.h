#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "l10n/english_catalog.h"
#include "platform/file_path.h"

namespace tinterra::test {

// The English catalogue as a translator starts from it.
inline nlohmann::json englishTemplate() {
    return nlohmann::json::parse(catalogTemplate());
}

// A German catalogue that passes every rule: the template with a few texts translated.
inline nlohmann::json germanCatalogue() {
    nlohmann::json map = englishTemplate();
    map["common.palette_a11y"]["text"] = "Farbe {number}";
    map["common.retry"]["text"] = "Nochmal";
    map["common.colours"]["text"] = {{"one", "{count} Farbe"}, {"other", "{count} Farben"}};
    map["tag.cute"]["text"] = "süß";
    map["picture.p20261023-017"]["text"] = "Murmelbahn";
    map["picture.p20261023-017-e32-v1"]["text"] = "Murmelbahn";
    return map;
}

// An assets folder of its own with catalogue files in "l10n/".
class AssetsFolder {
public:
    std::filesystem::path root() const { return filePathOf(dir.path()); }

    void write(const std::string& tag, const std::string& bytes) const {
        std::filesystem::create_directories(root() / "l10n");
        std::ofstream(root() / "l10n" / (tag + ".json"), std::ios::binary) << bytes;
    }
    void write(const std::string& tag, const nlohmann::json& map) const { write(tag, map.dump()); }

private:
    // A name no single-byte code page holds, as a user folder may be.
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/Zoë-日本-XXXXXX")};
};

}  // namespace tinterra::test
