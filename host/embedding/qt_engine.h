#pragma once

#include <QApplication>
#include <QLibrary>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <map>
#include <memory>
#include <vector>

#include "tinterra_embedding.h"

class QWidget;

namespace tinterra::embedding {

// Opens the addresses of one scheme through the opener that a host's plugin gave.
class UrlOpenerForward : public QObject {
    Q_OBJECT

public:
    UrlOpenerForward(TinterraUrlOpener urlOpener, void* data) : opener(urlOpener), userData(data) {}

public slots:
    void openUrl(const QUrl& url);

private:
    TinterraUrlOpener opener;
    void* userData;
};

// The engine: a Qt application (made here unless the process has one) and the game's library,
// whose entry starts the game in a view.
class QtEngine {
public:
    // The property of the application that holds the entry arguments the host handed over.
    static constexpr const char* entryArgumentsProperty = "tinterraEntryArguments";

    static std::unique_ptr<QtEngine> start(const TinterraProject& project);
    ~QtEngine();

    // Runs the game's entry in `view`.
    void runEntry(QWidget* view) const;
    void reloadSystemFonts(QWidget* view) const;
    TinterraPluginRegistrar* pluginRegistrar(const char* pluginName);
    void setUrlOpener(const QString& scheme, TinterraUrlOpener opener, void* userData);

private:
    QtEngine() = default;

    // Qt keeps argc and argv for the application's whole life.
    int argc = 1;
    char programName[9] = "Tinterra";
    char* argv[2] = {programName, nullptr};
    std::unique_ptr<QApplication> ownApplication;
    using Entry = void (*)(QWidget*);
    Entry entry = nullptr;
    std::vector<std::unique_ptr<TinterraPluginRegistrar>> registrars;
    std::map<QString, std::unique_ptr<UrlOpenerForward>> urlOpeners;
};

}  // namespace tinterra::embedding

// What a plugin registers through: the engine it extends.
struct TinterraPluginRegistrar {
    tinterra::embedding::QtEngine* engine;
    QString pluginName;
};
