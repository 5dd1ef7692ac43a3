/*
 * Reads and writes the analytics choice as a small JSON file, doing all file work on the global
 * thread pool. read() loads at most maxFileBytes and decodes them, turning anything unexpected
 * into the default choice. save() encodes the choice and chains its write behind the previous one
 * through the shared lastWrite completion, so writes reach the disk in call order. Each write runs
 * in writeAfter, which waits out the earlier write, ignores its failure and reports only its own
 * outcome.
 */
#include "analytics/file_analytics_preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/errors.h"
#include "platform/on_worker.h"

namespace tinterra {
namespace {

// File work runs off the UI thread.
QCoro::Task<std::optional<QByteArray>> onFileWorker(std::function<std::optional<QByteArray>()> work) {
    return onWorker(QThreadPool::globalInstance(), std::move(work));
}

// The file's bytes, or none when it is missing or longer than the limit (never read in full).
std::optional<QByteArray> readSmallFile(const QString& path) {
    const QFileInfo info(path);
    // A file larger than the limit is treated like a missing one, so it yields the default choice
    // rather than an error, and it is never opened.
    if (!info.exists() || info.size() > FileAnalyticsPreferences::maxFileBytes) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Error("Could not read " + path.toStdString());
    // Reading one byte past the limit catches a file that grew after the size check: with the
    // limit at 4096, a 4097-byte result is rejected below.
    QByteArray bytes = file.read(FileAnalyticsPreferences::maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) throw Error("Could not read " + path.toStdString());
    if (bytes.size() > FileAnalyticsPreferences::maxFileBytes) return std::nullopt;
    return bytes;
}

void writeWholeFile(const QString& path, const QByteArray& bytes) {
    const QString directory = QFileInfo(path).absolutePath();
    // mkpath creates the directory and its parents, and succeeds when they already exist.
    if (!QDir().mkpath(directory)) throw Error("Could not create " + directory.toStdString());
    // The new content goes to a temporary file that is synced and then renamed over the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error("Could not write " + path.toStdString());
}

}  // namespace

FileAnalyticsPreferences::FileAnalyticsPreferences(const QString& directory)
    : filePath(directory + QLatin1Char('/') + QLatin1String(fileName)) {
    // The first save has no earlier write to wait on, so the chain starts from an already
    // completed completion.
    lastWrite.complete();
}

QByteArray FileAnalyticsPreferences::encode(bool consent, const std::optional<std::string>& day) {
    // ordered_json keeps the keys in this order; "day" stays null unless consent is given and a
    // day is supplied, so encode(false, someDay) still writes a null day.
    nlohmann::ordered_json json{{"version", 1}, {"consent", consent}, {"day", nullptr}};
    if (consent && day) json["day"] = *day;
    return QByteArray::fromStdString(json.dump());
}

AnalyticsChoice FileAnalyticsPreferences::decode(const QByteArray& bytes) {
    // Only a string shaped like YYYY-MM-DD is kept as the day; the date itself is not otherwise
    // checked.
    static const std::regex dayPattern(R"(^\d{4}-\d{2}-\d{2}$)");
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const nlohmann::json::exception&) {
        return {};
    }
    if (!json.is_object()) return {};
    const auto version = json.find("version");
    const auto consent = json.find("consent");
    // A parse failure, a non-object, a wrong version, or a consent that is missing, not boolean or
    // false all give the default choice, so a refused choice and a corrupt file read the same.
    if (version == json.end() || !version->is_number() || *version != 1) return {};
    if (consent == json.end() || !consent->is_boolean() || !consent->get<bool>()) return {};
    AnalyticsChoice choice{true, std::nullopt};
    const auto day = json.find("day");
    // A missing or badly shaped day drops only the day; consent is still kept.
    if (day != json.end() && day->is_string() && std::regex_match(day->get<std::string>(), dayPattern))
        choice.day = day->get<std::string>();
    return choice;
}

QCoro::Task<AnalyticsChoice> FileAnalyticsPreferences::read() {
    // The lambda captures a copy of the path, so the worker never touches this object.
    std::function<std::optional<QByteArray>()> work = [path = filePath] { return readSmallFile(path); };
    const std::optional<QByteArray> bytes = co_await onFileWorker(std::move(work));
    if (!bytes) co_return AnalyticsChoice{};
    co_return decode(*bytes);
}

QCoro::Task<void> FileAnalyticsPreferences::save(bool consent, std::optional<std::string> day) {
    Completion<void> done;
    // lastWrite is replaced before this write starts, so a save called while this one is pending
    // queues behind this one's done.
    const Completion<void> previous = lastWrite;
    lastWrite = done;
    // The returned task is not kept; this caller learns the outcome only through done.
    writeAfter(previous, filePath, encode(consent, day), done);
    co_await done;
}

QCoro::Task<void> FileAnalyticsPreferences::writeAfter(Completion<void> previous, QString path,
                                                       QByteArray bytes, Completion<void> done) {
    try {
        co_await previous;
    } catch (...) {
        // The failure belongs to the earlier caller; this write still runs.
    }
    try {
        std::function<std::optional<QByteArray>()> work = [path, bytes] {
            writeWholeFile(path, bytes);
            return std::optional<QByteArray>();
        };
        // The result is ignored: writeWholeFile throws on failure, and the catch below turns that
        // into done's failure.
        co_await onFileWorker(std::move(work));
        done.complete();
    } catch (...) {
        done.fail(std::current_exception());
    }
}

}  // namespace tinterra
