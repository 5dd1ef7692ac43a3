#include "qt_engine.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QWidget>

namespace tinterra::embedding {
namespace {

// The game library's entry, the one name this engine knows of it.
constexpr char appEntrySymbol[] = "tinterra_main";

// Paths the host hands over are relative to the program's folder, whatever the working directory.
QString resolved(const char* path) {
    const QString native = QDir::fromNativeSeparators(QString::fromUtf8(path));
    return QDir(QCoreApplication::applicationDirPath()).filePath(native);
}

}  // namespace

void UrlOpenerForward::openUrl(const QUrl& url) {
    const QByteArray address = url.toEncoded();
    opener(address.constData(), userData);
}

std::unique_ptr<QtEngine> QtEngine::start(const TinterraProject& project) {
    std::unique_ptr<QtEngine> engine(new QtEngine);
    // The host's arguments go to the game, not to Qt: Qt would read options such as -platform.
    if (QApplication::instance() == nullptr)
        engine->ownApplication = std::make_unique<QApplication>(engine->argc, engine->argv);

    // The game stays loaded for the rest of the process: objects it made may outlive the engine.
    QLibrary app(resolved(project.app_library_path));
    engine->entry = reinterpret_cast<Entry>(app.resolve(appEntrySymbol));
    if (engine->entry == nullptr || !QDir(resolved(project.assets_path)).exists()) return nullptr;

    QStringList arguments;
    for (int index = 0; index < project.argument_count; ++index)
        arguments << QString::fromUtf8(project.arguments[index]);
    qApp->setProperty(entryArgumentsProperty, arguments);
    return engine;
}

QtEngine::~QtEngine() {
    for (const auto& [scheme, opener] : urlOpeners) QDesktopServices::unsetUrlHandler(scheme);
}

void QtEngine::runEntry(QWidget* view) const {
    entry(view);
}

// The game draws with the fonts it ships; text that fell back to a system font is laid out anew.
void QtEngine::reloadSystemFonts(QWidget* view) const {
    QList<QWidget*> widgets = view->findChildren<QWidget*>();
    widgets.prepend(view);
    for (QWidget* widget : widgets) {
        QEvent change(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(widget, &change);
        widget->update();
    }
}

TinterraPluginRegistrar* QtEngine::pluginRegistrar(const char* pluginName) {
    registrars.push_back(std::make_unique<TinterraPluginRegistrar>(this, QString::fromUtf8(pluginName)));
    return registrars.back().get();
}

void QtEngine::setUrlOpener(const QString& scheme, TinterraUrlOpener opener, void* userData) {
    auto forward = std::make_unique<UrlOpenerForward>(opener, userData);
    QDesktopServices::setUrlHandler(scheme, forward.get(), "openUrl");
    urlOpeners[scheme] = std::move(forward);
}

}  // namespace tinterra::embedding
