#include "platform/program_exit.h"

#include <QCoreApplication>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tinterra {

void endProgram(int status) {
    QTimer::singleShot(0, [status] {
        QCoreApplication::exit(status);
#ifdef Q_OS_WIN
        // A host's own message loop ends at the quit message; Qt's treats it as a quit too.
        PostQuitMessage(status);
#endif
    });
}

}  // namespace tinterra
