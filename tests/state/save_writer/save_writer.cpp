// A program that writes the save the way the game does, for the tests that kill it mid-write
// and that make its writes fail.
//
//   state_save_writer loop DIR       open DIR, then update and flush forever; after every
//                                    completed write print its number n on a line
//   state_save_writer fsize DIR      with a file-size limit: a small write that succeeds, a
//                                    large one that fails, then the limit lifted and a flush
//   state_save_writer hold DIR       take the folder's lock as the game does, open the save,
//                                    print "locked" (or the error) and keep running
#include <qcoro/qcorotask.h>

#include <QtGlobal>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "../save_payload.h"
#include "state/app_storage.h"
#include "state/file_storage_backend.h"

namespace tinterra {
namespace {

// Unbuffered, so that a number printed is a number the parent will read even after a kill.
void say(const std::string& line) {
    const std::string text = line + "\n";
#ifdef Q_OS_WIN
    const int written = ::_write(1, text.data(), static_cast<unsigned>(text.size()));
#else
    const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
#endif
    (void)written;
}

QCoro::Task<int> writeForever(QString directory) {
    auto backend = std::make_shared<FileStorageBackend>(directory);
    std::shared_ptr<AppStorage> storage = co_await AppStorage::open(backend);
    const std::optional<Json> counter = storage->section("counter");
    std::int64_t n = counter ? counter->at("n").get<std::int64_t>() : 0;
    for (;;) {
        ++n;
        storage->update("progress", testing::progressForWrite(n).toJson());
        storage->update("counter", Json{{"n", n}});
        co_await storage->flush();
        say(std::to_string(n));
    }
}

#ifdef Q_OS_WIN
// Windows has no per-process file-size limit to make a write fail.
QCoro::Task<int> writeBeyondLimit(QString) {
    say("no file-size limit here");
    co_return 3;
}
#else
std::string diskSections(const QString& directory) {
    QFile file(directory + "/state.json");
    if (!file.open(QIODevice::ReadOnly)) return "none";
    const Json save = Json::parse(file.readAll().toStdString());
    std::string names;
    for (const auto& item : save["sections"].items()) names += (names.empty() ? "" : ",") + item.key();
    return names;
}

QCoro::Task<int> writeBeyondLimit(QString directory) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t original = limit.rlim_cur;
    limit.rlim_cur = 4096;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        say("cannot set the limit");
        co_return 2;
    }

    auto backend = std::make_shared<FileStorageBackend>(directory);
    std::shared_ptr<AppStorage> storage = co_await AppStorage::open(backend);
    storage->update("settings", Json{{"sparkle", true}, {"numbers", true}, {"language", nullptr}});
    co_await storage->flush();
    say("small write: " + std::string(storage->status().isNull() ? "ok" : storage->status().message()));

    const Json big = testing::progressForWrite(7).toJson();
    storage->update("progress", big);
    try {
        co_await storage->flush();
        say("large write: succeeded");
    } catch (const std::exception& error) {
        say(std::string("large write failed: ") + error.what());
    }
    say("temporary file left: " + std::string(QFile::exists(directory + "/state.json.tmp") ? "yes" : "no"));
    say("status: " + std::string(storage->status().isError() ? "error" : "not an error"));
    say("memory keeps the update: " + std::string(storage->section("progress") == big ? "yes" : "no"));
    say("disk sections: " + diskSections(directory));

    limit.rlim_cur = original;
    setrlimit(RLIMIT_FSIZE, &limit);
    co_await storage->flush();
    say("after the limit is lifted: " +
        std::string(storage->status().isNull() ? "status clear" : "status set"));
    say("disk sections: " + diskSections(directory));
    co_return 0;
}
#endif

QCoro::Task<int> holdTheFolder(QString directory) {
    static std::shared_ptr<AppStorage> held;  // for the rest of the process
    auto backend = std::make_shared<FileStorageBackend>(directory);
    auto locking = backend->lock();
    co_await std::move(locking);
    auto opening = AppStorage::open(backend);
    held = co_await std::move(opening);
    say("locked");
    co_return -1;
}

}  // namespace
}  // namespace tinterra

int main(int argc, char** argv) {
#ifdef Q_OS_WIN
    _setmode(1, _O_BINARY);  // lines end in "\n" here too
#endif
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: state_save_writer loop|fsize|hold DIR\n";
        return 2;
    }
    const std::string mode = argv[1];
    const QString directory = QString::fromLocal8Bit(argv[2]);
    int status = 2;
    auto run = [&]() -> QCoro::Task<void> {
        try {
            if (mode == "loop") {
                status = co_await tinterra::writeForever(directory);
            } else if (mode == "hold") {
                if (co_await tinterra::holdTheFolder(directory) < 0) co_return;  // runs until killed
            } else {
                status = co_await tinterra::writeBeyondLimit(directory);
            }
        } catch (const std::exception& error) {
            tinterra::say(std::string("error: ") + error.what());
            status = 1;
        }
        QCoreApplication::exit(status);
    };
    QTimer::singleShot(0, &app, [&] { run(); });
    app.exec();
    return status;
}
