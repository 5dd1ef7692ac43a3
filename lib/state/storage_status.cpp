/*
 * Builds the three kinds of storage status and turns each into the text shown to the player.
 */
#include "state/storage_status.h"

#include <stdexcept>

namespace tinterra {

StorageStatus StorageStatus::failed(std::exception_ptr error) {
    StorageStatus status;
    status.kind = Kind::Error;
    status.failure = std::move(error);
    return status;
}

StorageStatus StorageStatus::recovered() {
    StorageStatus status;
    status.kind = Kind::Recovered;
    return status;
}

std::string StorageStatus::message() const {
    switch (kind) {
        case Kind::None:
            return {};
        case Kind::Recovered:
            return StorageRecoveryWarning{}.toString();
        case Kind::Error:
            try {
                // The stored exception is rethrown only to reach its text; an exception not
                // derived from std::exception gives "Unknown error".
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                return error.what();
            } catch (...) {
                return "Unknown error";
            }
    }
    // Reached only for a kind outside the enum.
    return {};
}

}  // namespace tinterra
