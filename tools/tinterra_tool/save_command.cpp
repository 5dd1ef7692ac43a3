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

// Opens the save in `directory` exactly as the game does, recovery from the backup included.
QCoro::Task<std::string> checkSave(QString directory) {
    auto backend = std::make_shared<FileStorageBackend>(directory);
    std::shared_ptr<AppStorage> storage = co_await AppStorage::open(backend);
    co_return describeSave(*storage);
}

int runSaveCheck(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::cerr << "usage: tinterra-tool save check DIR\n";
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
            const std::string line = co_await checkSave(directory);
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
    "save check", "  save check DIR           open the save in DIR as the game does and summarise it\n",
    runSaveCheck);

}  // namespace
}  // namespace tinterra::tool
