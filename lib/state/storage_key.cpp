#include "state/storage_key.h"

#include "platform/errors.h"

namespace tinterra {
namespace {

bool allowedCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '.' || u == '/' || u == '-';
}

}  // namespace

void validateStorageKey(const QString& key) {
    // The character set already excludes the backslash, and a leading "/" makes an empty
    // first segment, so the remaining checks cover every rule.
    bool safe = !key.isEmpty();
    for (QChar c : key) safe = safe && allowedCharacter(c);
    if (safe) {
        for (const QString& segment : key.split(u'/'))
            if (segment.isEmpty() || segment == u"." || segment == u"..") safe = false;
    }
    if (!safe) throw FormatError("Unsafe storage key");
}

}  // namespace tinterra
