#include "native/new_file_move.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#endif

namespace tinterra::native {

#ifdef Q_OS_WIN

NewFileMove moveToNewName(const QString& from, const QString& to) {
    // Without MOVEFILE_REPLACE_EXISTING and MOVEFILE_COPY_ALLOWED: an existing name fails the
    // move, and the move is a rename or nothing.
    const std::wstring source = from.toStdWString();
    const std::wstring target = to.toStdWString();
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return NewFileMove::moved;
    const DWORD error = ::GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? NewFileMove::taken
                                                                       : NewFileMove::failed;
}

#else

NewFileMove moveToNewName(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return NewFileMove::moved;
    if (errno == EEXIST) return NewFileMove::taken;
    if (errno != EINVAL && errno != ENOSYS) return NewFileMove::failed;
#endif
    // A file system without the no-replace rename: a second name made by link(), which never
    // replaces and never follows a link at the new name, then the first name goes.
    if (::link(source.constData(), target.constData()) != 0)
        return errno == EEXIST ? NewFileMove::taken : NewFileMove::failed;
    ::unlink(source.constData());
    return NewFileMove::moved;
}

#endif

}  // namespace tinterra::native
