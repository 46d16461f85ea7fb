#pragma once
// Bad files that only this system has, for the window's error rows: each is made in a
// folder at the start of the test, with the message the error box must show for it.
// Each system has its own source file.

#include <QList>
#include <QString>

struct SystemBadFile {
    const char* row;
    QString file;
    QString message; // the box's text, without its title and icon
};

class SystemBadFiles {
public:
    SystemBadFiles() = default;
    SystemBadFiles(const SystemBadFiles&) = delete;
    SystemBadFiles& operator=(const SystemBadFiles&) = delete;
    ~SystemBadFiles();

    // Makes the files in `dir`; false when one could not be made.
    bool Make(const QString& dir);
    QList<SystemBadFile> Rows() const { return rows_; }

private:
    QList<SystemBadFile> rows_;
    // Another open of a file, held as another program would hold it (a descriptor or a
    // handle); -1 when none is held.
    long long holder_ = -1;
};
