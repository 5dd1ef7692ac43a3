#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QTimer>
#include <iostream>

#include "command_registry.h"
#include "state/app_storage.h"
#include "state/file_storage_backend.h"
#include "state/save_summary.h"

namespace tinterra::tool {
namespace {

// Opens the save in `directory` as the game does. Read-only (the default) changes nothing, so it
// is safe beside a running game; a repair takes the folder's lock first, as the game does, and
// is refused while the game (or another repair) holds it.
QCoro::Task<std::string> checkSave(QString directory, bool repair) {
    auto backend = std::make_shared<FileStorageBackend>(directory);
    if (repair) {
        auto locking = backend->lock();
        co_await std::move(locking);
    }
    auto opening =
        AppStorage::open(backend, repair ? AppStorage::OpenMode::repair : AppStorage::OpenMode::readOnly);
    std::shared_ptr<AppStorage> storage = co_await std::move(opening);
    std::string line = describeSave(*storage);
    if (!repair && storage->status().isRecoveryWarning()) {
        // The summary is the backup's; the damaged save itself was left as it is.
        line = line.substr(0, line.rfind(", ")) +
               ", damaged: backup usable, nothing changed (--repair restores it)";
    }
    co_return line;
}

int runSaveCheck(const std::vector<std::string>& given) {
    std::vector<std::string> args;
    bool repair = false;
    for (const std::string& arg : given) {
        if (arg == "--repair") {
            repair = true;
        } else {
            args.push_back(arg);
        }
    }
    if (args.size() != 1) {
        std::cerr << "usage: tinterra-tool save check [--repair] DIR\n";
        return 2;
    }
    int argc = 1;
    char name[] = "tinterra-tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const QString directory = QString::fromLocal8Bit(args[0].c_str());
    int status = 1;
    auto run = [&]() -> QCoro::Task<void> {
        try {
            const std::string line = co_await checkSave(directory, repair);
            std::cout << line << '\n';
            status = 0;
        } catch (const std::exception& error) {
            std::cout << "error: " << error.what() << '\n';
        }
        QCoreApplication::exit(status);
    };
    QTimer::singleShot(0, &app, [&] { run(); });
    app.exec();
    return status;
}

const CommandRegistrar registrar(
    "save check",
    "  save check [--repair] DIR open the save in DIR as the game does and summarise it; read-only\n"
    "                           unless --repair, which restores a damaged save from its backup\n"
    "                           and is refused while the game has the folder open\n",
    runSaveCheck);

}  // namespace
}  // namespace tinterra::tool
