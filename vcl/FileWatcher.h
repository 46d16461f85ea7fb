#pragma once
// Tells when a file changes on disk: written in place, or replaced by another file
// renamed over it (as build tools and editors save), also when it is deleted and
// written anew. A burst of changes is reported once, after a short quiet spell, and
// only while the file is there to be read.

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace vcl {

class TFileWatcher : public QObject {
    Q_OBJECT
public:
    explicit TFileWatcher(QObject* parent = nullptr);

    // Watches `path` from now on, in place of any other; an empty path watches nothing.
    void Watch(const QString& path);
    // Waits this long after the last change before telling.
    void SetQuietMillis(int ms) { quiet_.setInterval(ms); }

signals:
    void Changed();

private:
    // What tells one version of the file from another.
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    Stamp Now() const;
    void FileChanged();
    void FolderChanged();
    void Settle();
    // The watch follows the name, not the file the name meant before a rename.
    void Rewatch();

    QFileSystemWatcher watcher_;
    QTimer quiet_;
    QString path_;
    Stamp stamp_;
    bool written_ = false; // the file itself reported a change since the last telling
};

}  // namespace vcl
