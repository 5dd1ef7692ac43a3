#include "wine_session.h"

#include <QFile>
#include <QProcess>
#include <algorithm>

namespace {
// Per program run: 60 s before run() kills it and reports finished as false.
constexpr int runTimeoutMs = 60'000;
// Used by wine() for the setup commands (wineboot, reg), which get three minutes.
constexpr int setUpTimeoutMs = 180'000;
}  // namespace

// Every value recorded under `key`, in record order; empty when the key never appears.
std::vector<std::string> WineRun::values(const std::string& key) const {
    std::vector<std::string> found;
    for (const auto& [name, text] : record)
        if (name == key) found.push_back(text);
    return found;
}

// Linear search from the start, so the earliest line with `key` wins when it was recorded more
// than once.
std::optional<std::string> WineRun::value(const std::string& key) const {
    const auto found =
        std::find_if(record.begin(), record.end(), [&key](const auto& line) { return line.first == key; });
    if (found == record.end()) return std::nullopt;
    return found->second;
}

// Index of the first line with `key`, so tests can compare the order of events: with "a" at index
// 0 and "b" at index 3, position("a") < position("b").
std::optional<std::size_t> WineRun::position(const std::string& key) const {
    const auto found =
        std::find_if(record.begin(), record.end(), [&key](const auto& line) { return line.first == key; });
    if (found == record.end()) return std::nullopt;
    return static_cast<std::size_t>(found - record.begin());
}

// A function-local static is built once, on first use, and destroyed at program exit, so the
// server is killed once after all tests.
WineSession& WineSession::shared() {
    static WineSession session;
    return session;
}

// Every invocation gets the same environment, so all of them share one prefix and one server;
// WINEDEBUG=-all silences Wine's debug channels.
QProcessEnvironment WineSession::wineEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINEPREFIX", prefix.path());
    environment.insert("WINEDEBUG", "-all");
    // No prompts to install Mono or Gecko; the test's own dwmapi.dll beside the program first.
    environment.insert("WINEDLLOVERRIDES", "mscoree,mshtml=;dwmapi=n,b");
    return environment;
}

// On timeout the process is killed and reaped before -1 is returned, so no stray wine command
// keeps running into the next step.
int WineSession::wine(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(wineEnvironment());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start("wine", arguments);
    if (!process.waitForFinished(setUpTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitCode();
}

// The members prefix and records are constructed before this body runs, so prefix.path() is
// already valid here; wineboot must run before the registry edit, because it initialises the
// prefix that holds the registry.
WineSession::WineSession() {
    // The server stays until the session ends; the services that the first program starts would
    // otherwise hold on to the test's output.
    QProcess server;
    server.setProcessEnvironment(wineEnvironment());
    server.setStandardInputFile(QProcess::nullDevice());
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.setProgram("wineserver");
    server.setArguments({"-p"});
    // Detached, so the server outlives the local QProcess object that started it.
    server.startDetached();
    wine({"wineboot", "-i"});
    // Windows without a window manager: Wine then needs not wait for one when hiding them.
    wine({"reg", "add", R"(HKCU\Software\Wine\X11 Driver)", "/v", "Managed", "/d", "N", "/f"});
}

// "wineserver -k" stops the server and the processes in the prefix, waiting up to 10 s; the
// QTemporaryDir members are destroyed only after this body.
WineSession::~WineSession() {
    QProcess server;
    server.setProcessEnvironment(wineEnvironment());
    server.start("wineserver", {"-k"});
    server.waitForFinished(10'000);
}

// "/f" overwrites an existing value without asking; the exit code is ignored.
void WineSession::setDword(const QString& key, const QString& name, unsigned value) {
    wine({"reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d", QString::number(value), "/f"});
}

// The exit code is ignored, so deleting a value that does not exist goes unnoticed.
void WineSession::deleteValue(const QString& key, const QString& name) {
    wine({"reg", "delete", key, "/v", name, "/f"});
}

WineRun WineSession::run(const QString& folder, const QString& program, const QStringList& arguments,
                         const std::map<QString, QString>& environment) {
    // The pre-incremented counter gives each run a fresh file (run-1.txt, run-2.txt, …), so
    // records from earlier runs never mix into this one.
    const QString recordPath = records.filePath(QString("run-%1.txt").arg(++runs));
    QProcessEnvironment processEnvironment = wineEnvironment();
    processEnvironment.insert("TINTERRA_TEST_LOG", recordPath);
    // Inserted last, so the caller's variables can override the Wine settings and the record path.
    for (const auto& [name, value] : environment) processEnvironment.insert(name, value);

    QProcess process;
    process.setProcessEnvironment(processEnvironment);
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start("wine", QStringList{folder + "/" + program} + arguments);

    WineRun result;
    result.finished = process.waitForFinished(runTimeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    // After a kill, this is whatever exit code Qt reports for the killed process.
    result.exitCode = process.exitCode();

    // If the program recorded nothing, the file does not exist and the record stays empty.
    QFile record(recordPath);
    if (record.open(QIODevice::ReadOnly)) {
        while (!record.atEnd()) {
            // chopped(1) drops the "\n" that record() writes. The split is at the first space, so
            // "args a b" gives ("args", "a b"). A line with no space gives the whole line as the
            // key and an empty value.
            const QByteArray line = record.readLine().chopped(1);
            const qsizetype space = line.indexOf(' ');
            result.record.emplace_back(line.left(space).toStdString(),
                                       space < 0 ? "" : line.mid(space + 1).toStdString());
        }
    }
    return result;
}
