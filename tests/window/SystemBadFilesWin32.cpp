/*
 * Collects file names that Windows refuses to open, each with the error text expected for it, and
 * keeps one file open until destruction so its row stays true.
 */
#include "SystemBadFiles.h"

#include <QFile>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

SystemBadFiles::~SystemBadFiles()
{
    if (holder_ >= 0)
        ::CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(holder_)));
}

bool SystemBadFiles::Make(const QString& dir)
{
    rows_.append({"device name", QStringLiteral("NUL"), QStringLiteral("File access denied.")});
    // Windows bars < and > in names, so nothing is created; 123 is ERROR_INVALID_NAME.
    const QString forbidden = dir + QStringLiteral("/a<b>.hex");
    rows_.append({"forbidden characters", forbidden, QStringLiteral("I/O error 123.")});

    // Another program has the file open for writing, as an editor would.
    const QString held = dir + QStringLiteral("/held.hex");
    // QFile::copy never overwrites: a second call with the same dir fails here.
    if (!QFile::copy(QStringLiteral(HEXTEXT_FIXTURES "/version-string.hex"), held))
        return false;
    // Sharing is checked both ways: a later open that does not itself share writing fails with 32,
    // ERROR_SHARING_VIOLATION.
    const HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t*>(held.utf16()), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    holder_ = static_cast<long long>(reinterpret_cast<intptr_t>(h));
    rows_.append({"held for writing", held, QStringLiteral("I/O error 32.")});
    return true;
}
