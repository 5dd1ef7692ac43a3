/*
 * Checks validateStorageKey: relative, slash-separated names pass, including names that only
 * contain dots. Empty keys, absolute paths, backslashes, empty, "." or ".." segments, spaces,
 * control characters, colons, "~" and non-ASCII letters throw FormatError.
 */
#include "state/storage_key.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "progress_fixtures.h"

namespace tinterra {
namespace {

TEST(StorageKey, AcceptsKeysInsideTheRoot) {
    for (const char* key : {"state.json", "content/catalogue.json", "completed/cat_01-b.png",
                            "content/2026-01-01/a.pix", "a", "..a", "a..b/c"})
        EXPECT_NO_THROW(validateStorageKey(QString::fromUtf8(key))) << key;
}

TEST(StorageKey, RefusesKeysThatCouldLeaveTheRoot) {
    for (const char* key : {"", "/state.json", "content\\catalogue.json", "content//a", "content/",
                            "./state.json", "content/./a", "..", "../state.json", "content/../../etc",
                            "my file", "a\tb", "état.json", "a:b", "a\nb", "~/x", "C:/x"}) {
        // messageOf returns the text of the FormatError the lambda throws; every refused key must
        // give the same message.
        EXPECT_EQ(testing::messageOf<FormatError>([&] { validateStorageKey(QString::fromUtf8(key)); }),
                  "Unsafe storage key")
            << key;
    }
}

}  // namespace
}  // namespace tinterra
