#pragma once

#include <QString>
#include <QStringList>

namespace tinterra {

// Keeps every stored file inside the storage root: a non-empty relative path of the characters
// A-Z a-z 0-9 _ . / - whose "/"-separated segments are never empty, "." or "..", and with no
// leading "/" or backslash. Fails with a FormatError "Unsafe storage key" otherwise.
void validateStorageKey(const QString& key);

}  // namespace tinterra
