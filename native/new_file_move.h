#pragma once

#include <QString>

namespace tinterra::native {

enum class NewFileMove {
    moved,  // `to` now names the file, and `from` no longer does
    taken,  // something is at `to` already (a file, a folder, a link even if it points nowhere)
    failed  // the folder refused the move; `from` is as it was
};

// Moves the file at `from` to the new name `to` in the same folder in one step that never
// replaces what is at `to`, never follows a link there and never falls back to copying.
NewFileMove moveToNewName(const QString& from, const QString& to);

}  // namespace tinterra::native
