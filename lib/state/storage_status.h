#pragma once

#include <exception>
#include <string>

namespace tinterra {

// The save was damaged at open and restored from its backup.
struct StorageRecoveryWarning {
    static constexpr const char* text =
        "The latest save was damaged. Your previous complete save was recovered.";
    std::string toString() const { return text; }
};

// The storage's status: nothing to report, the error of the last failed write, or a recovery
// notice from open. A value; compares by identity of the error.
class StorageStatus {
public:
    StorageStatus() = default;
    static StorageStatus failed(std::exception_ptr error);
    static StorageStatus recovered();

    bool isNull() const { return kind == Kind::None; }
    bool isError() const { return kind == Kind::Error; }
    bool isRecoveryWarning() const { return kind == Kind::Recovered; }

    // The write error (null unless isError()).
    std::exception_ptr error() const { return failure; }
    // The error's text or the recovery notice; empty when there is nothing to report.
    std::string message() const;

    bool operator==(const StorageStatus& other) const {
        return kind == other.kind && failure == other.failure;
    }

private:
    enum class Kind { None, Error, Recovered };
    Kind kind = Kind::None;
    std::exception_ptr failure;
};

}  // namespace tinterra
