#include "SystemBadFiles.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

SystemBadFiles::~SystemBadFiles()
{
    if (holder_ >= 0)
        ::close(static_cast<int>(holder_));
}

bool SystemBadFiles::Make(const QString& dir)
{
    const QString denied = QStringLiteral("File access denied.");
    const QString fifo = dir + QStringLiteral("/fifo");
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
        return false;
    rows_.append({"FIFO", fifo, denied});
    rows_.append({"character device", QStringLiteral("/dev/zero"), denied});

    const QString loop = dir + QStringLiteral("/loop");
    if (!QFile::link(QStringLiteral("loop"), loop))
        return false;
    rows_.append({"link loop", loop, QStringLiteral("I/O error 1921.")});

    // Another open of the file holds it with a write lock, as another program would.
    const QString locked = dir + QStringLiteral("/locked.hex");
    if (!QFile::copy(QStringLiteral(HEXTEXT_FIXTURES "/version-string.hex"), locked))
        return false;
    const int fd = ::open(QFile::encodeName(locked).constData(), O_RDWR);
    if (fd < 0)
        return false;
    holder_ = fd;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    rows_.append({"write lock", locked, QStringLiteral("I/O error 32.")});
    return true;
}
