#include "platform/owner_guard.h"

namespace tinterra {

namespace {

QCoro::Task<void> runFor(QPointer<QObject> owner, std::function<QCoro::Task<void>(OwnerGuard)> body,
                         std::function<void(std::exception_ptr)> onError) {
    std::exception_ptr error;
    try {
        co_await body(OwnerGuard(owner.data()));
    } catch (const OwnerGone&) {
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (error && owner && onError) onError(error);
}

}  // namespace

void runGuarded(QObject* owner, std::function<QCoro::Task<void>(OwnerGuard)> body,
                std::function<void(std::exception_ptr)> onError) {
    if (!owner || !body) return;
    runFor(QPointer<QObject>(owner), std::move(body), std::move(onError));
}

}  // namespace tinterra
