/*
 * Supports translators working on the game's message catalogues. template prints the English
 * catalogue. check validates catalogue files by their name, UTF-8, JSON and catalogProblem.
 * resolve prints the supported tag chosen for a list of preferred locales. text renders one
 * message for a tag from the catalogues beside the program, with NAME=VALUE arguments and an
 * optional count. number, duration and date format a single value for a tag through
 * formatsForLocale. runL10n dispatches on the first word and falls back to the usage text with
 * exit 2.
 */
#include <QCoreApplication>
#include <QDate>
#include <QVariantMap>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#endif

#include "command_registry.h"
#include "file_text.h"
#include "l10n/catalog_validation.h"
#include "l10n/english_catalog.h"
#include "l10n/locale_resolution.h"
#include "l10n/localizations_loader.h"

namespace tinterra::tool {
namespace {

const char* const kUsage =
    "  l10n template             print the English catalogue as a catalogue file to translate\n"
    "  l10n check FILE...        check catalogue files (the file name without .json is the tag)\n"
    "  l10n resolve TAG...       the supported tag chosen for preferred locales in this order\n"
    "  l10n text TAG KEY [NAME=VALUE...] [--count N]\n"
    "                            a message as the game shows it for TAG\n"
    "  l10n number TAG N | duration TAG MS | date TAG YYYY-MM-DD\n"
    "                            a value formatted for TAG's locale\n";

int usage() {
    std::cerr << "usage:\n" << kUsage;
    return 2;
}

// The game reads its assets from data/assets beside the program.
// The assets beside the program, wherever it was started from.
std::filesystem::path bundledAssetsRoot() {
#ifdef _WIN32
    // 32768 wide characters is the longest path Windows allows; a result that fills the buffer may
    // be truncated.
    std::wstring program(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    // If the program's path is unknown, the assets are looked up relative to the current folder.
    if (length == 0 || length >= program.size()) return std::filesystem::path("data/assets");
    program.resize(length);
    return std::filesystem::path(program).parent_path() / "data" / "assets";
#else
    std::error_code error;
    // /proc/self/exe names the running program; where it cannot be read, the same relative
    // fallback is used.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("data/assets") : program.parent_path() / "data" / "assets";
#endif
}

bool isDigits(const std::string& text) {
    // Only ASCII digits count, so "-3" and "1.5" stay strings in text arguments; the cast to
    // unsigned char keeps isdigit defined for bytes above 127.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::optional<double> parseNumber(const std::string& text) {
    try {
        std::size_t used = 0;
        // stod throws on text that is not a number and on overflow; both cases end in nullopt.
        const double value = std::stod(text, &used);
        // Requires the whole text to be used: "12abc" stops after 2 characters and is rejected.
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Only the game's own file names are loaded: a supported tag other than the built-in English ones.
bool loadableTag(const std::string& tag) {
    const auto& tags = supportedLocaleTags();
    return tag != "en-GB" && tag != "en-US" && std::find(tags.begin(), tags.end(), tag) != tags.end();
}

int checkCatalogues(const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& file : files) {
        const std::string tag = std::filesystem::path(file).filename().string();
        // Only a trailing ".json" after a nonempty name is stripped: "de.json" gives "de", while
        // ".json" stays ".json".
        const std::string stem =
            tag.size() > 5 && tag.ends_with(".json") ? tag.substr(0, tag.size() - 5) : tag;
        std::optional<std::string> problem;
        // The name is checked first, so a badly named file is reported as such even if it is
        // missing or unreadable.
        if (!loadableTag(stem)) {
            problem = "the game loads no catalogue file named \"" + tag +
                      "\" (the name must be a supported tag other than en-GB and en-US, with .json)";
        } else if (std::filesystem::is_directory(file)) {
            problem = "cannot read the file: it is a folder";
        } else if (const FileText content = readUtf8File(file); !content.text) {
            problem = content.problem;
        } else {
            // With exceptions turned off, a parse error yields a discarded value instead of
            // throwing.
            const nlohmann::json decoded = nlohmann::json::parse(*content.text, nullptr, false);
            problem = decoded.is_discarded() ? std::optional<std::string>("not valid JSON")
                                             : catalogProblem(decoded, stem);
        }
        if (problem) {
            std::cout << file << ": rejected: " << *problem << '\n';
            // Checking continues with the next file; the status is 1 if any file was rejected.
            status = 1;
        } else {
            std::cout << file << ": ok\n";
        }
    }
    return status;
}

int printText(const std::vector<std::string>& args) {
    // TAG and KEY are required; everything after them is optional.
    if (args.size() < 2) return usage();
    QVariantMap values;
    std::optional<double> count;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--count") {
            // The assignment inside the condition stores the count; a missing or non-numeric value
            // is a usage error, and a repeated --count keeps its last value.
            if (i + 1 >= args.size() || !(count = parseNumber(args[i + 1]))) {
                std::cerr << "tinterra-tool l10n text: --count needs a number\n";
                return 2;
            }
            ++i;
            continue;
        }
        const std::size_t equals = args[i].find('=');
        // An empty name such as "=5" is rejected, while an empty value such as "name=" is kept as
        // an empty string.
        if (equals == std::string::npos || equals == 0) {
            std::cerr << "tinterra-tool l10n text: expected NAME=VALUE, got \"" << args[i] << "\"\n";
            return 2;
        }
        const std::string value = args[i].substr(equals + 1);
        const QString name = QString::fromStdString(args[i].substr(0, equals));
        const std::optional<double> number = isDigits(value) ? parseNumber(value) : std::nullopt;
        // Digit-only values up to 2^53, where doubles still hold every integer exactly, become
        // integers: "007" gives 7. Larger values stay doubles.
        if (number && *number <= 9007199254740992.0) {
            values[name] = static_cast<qlonglong>(*number);
        } else if (number) {
            values[name] = *number;
        } else {
            values[name] = QString::fromStdString(value);
        }
    }
    // Catalogues are read from the assets beside the program, not from the current folder.
    const GameLocalizations l10n = loadGameLocalizations(args[0], bundledAssetsRoot());
    std::cout << l10n.text(args[1], values, count).toStdString() << '\n';
    return 0;
}

int printFormatted(const std::string& what, const std::string& tag, const std::string& value) {
    const GameLocalizations formats = formatsForLocale(tag);
    if (what == "number") {
        const std::optional<double> number = parseNumber(value);
        if (!number) {
            std::cerr << "tinterra-tool l10n number: \"" << value << "\" is not a number\n";
            return 2;
        }
        std::cout << formats.number(*number).toStdString() << '\n';
        return 0;
    }
    if (what == "duration") {
        const std::optional<double> ms = parseNumber(value);
        // The value must survive a round trip through qint64, so "1500" passes and "1500.5" is
        // rejected.
        if (!ms || *ms != static_cast<double>(static_cast<qint64>(*ms))) {
            std::cerr << "tinterra-tool l10n duration: \"" << value
                      << "\" is not a whole number of milliseconds\n";
            return 2;
        }
        std::cout << formats.duration(static_cast<qint64>(*ms)).toStdString() << '\n';
        return 0;
    }
    // Only date is left here, since runL10n passes nothing else to this function.
    const QDate day = QDate::fromString(QString::fromStdString(value), Qt::ISODate);
    // Requires exactly ten characters in addition to a valid ISO date, so "2024-1-5" fails even if
    // Qt parses it.
    if (!day.isValid() || value.size() != 10) {
        std::cerr << "tinterra-tool l10n date: \"" << value << "\" is not a date YYYY-MM-DD\n";
        return 2;
    }
    std::cout << formats.date(day).toStdString() << '\n';
    return 0;
}

int runL10n(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // template takes no further arguments.
    if (command == "template" && rest.empty()) {
        std::cout << catalogTemplate();
        return 0;
    }
    if (command == "check" && !rest.empty()) return checkCatalogues(rest);
    // resolve accepts an empty list and prints whatever resolvePreferredLocales chooses for it.
    if (command == "resolve") {
        std::cout << resolvePreferredLocales(rest) << '\n';
        return 0;
    }
    // text checks its own arguments.
    if (command == "text") return printText(rest);
    // Each formatter takes exactly TAG and one value.
    if ((command == "number" || command == "duration" || command == "date") && rest.size() == 2) {
        return printFormatted(command, rest[0], rest[1]);
    }
    return usage();
}

const CommandRegistrar registrar("l10n", kUsage, runL10n);

}  // namespace
}  // namespace tinterra::tool
