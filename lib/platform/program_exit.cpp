#include "platform/program_exit.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tinterra {

namespace {

struct EndHook {
    QPointer<QObject> context;
    std::function<void()> beforeEnd;
};

std::atomic<int> endStatus{0};

std::vector<EndHook>& endHooks() {
    static std::vector<EndHook> hooks;
    return hooks;
}

}  // namespace

void whenProgramEnds(QObject* context, std::function<void()> beforeEnd) {
    std::erase_if(endHooks(), [](const EndHook& hook) { return !hook.context; });
    endHooks().push_back({context, std::move(beforeEnd)});
}

void endProgram(int status) {
    endStatus = status;
    QTimer::singleShot(0, [status] {
        const std::vector<EndHook> hooks = std::move(endHooks());
        endHooks().clear();
        for (const EndHook& hook : hooks)
            if (hook.context) hook.beforeEnd();
        QCoreApplication::exit(status);
#ifdef Q_OS_WIN
        // A host's own message loop ends at the quit message; Qt's treats it as a quit too.
        PostQuitMessage(status);
#endif
    });
}

void endProcessNow() {
    std::fflush(nullptr);
#ifdef Q_OS_WIN
    // ExitProcess would still run every library's teardown, beside the threads it stopped.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(endStatus.load()));
#endif
    std::_Exit(endStatus);
}

}  // namespace tinterra
