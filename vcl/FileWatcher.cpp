/*
 * Turns the raw signals of a file and its folder into one Changed signal. Either signal restarts a
 * single-shot timer; when it runs out, Settle renews the watch and emits if the file reported a
 * change itself or its stamp differs from the last one kept.
 */
#include "vcl/FileWatcher.h"

#include <QFileInfo>

namespace vcl {

TFileWatcher::TFileWatcher(QObject* parent) : QObject(parent)
{
    quiet_.setSingleShot(true);
    quiet_.setInterval(200);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &TFileWatcher::FileChanged);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &TFileWatcher::FolderChanged);
    connect(&quiet_, &QTimer::timeout, this, &TFileWatcher::Settle);
}

TFileWatcher::Stamp TFileWatcher::Now() const
{
    QFileInfo info(path_);
    info.setCaching(false);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

void TFileWatcher::Watch(const QString& path)
{
    // A change still pending for the old path must not be told for the new one.
    quiet_.stop();
    const QStringList watched = watcher_.files() + watcher_.directories();
    if (!watched.isEmpty())
        watcher_.removePaths(watched);
    path_ = path;
    written_ = false;
    if (path_.isEmpty())
        return;
    // The folder tells when the name comes back after the file was removed or renamed.
    const QString folder = QFileInfo(path_).absolutePath();
    if (QFileInfo(folder).isDir())
        watcher_.addPath(folder);
    Rewatch();
    stamp_ = Now();
}

void TFileWatcher::Rewatch()
{
    // An entry already held may still follow the replaced file, so it is dropped and added anew.
    if (watcher_.files().contains(path_))
        watcher_.removePath(path_);
    if (QFileInfo::exists(path_))
        watcher_.addPath(path_);
}

void TFileWatcher::FileChanged()
{
    written_ = true;
    quiet_.start();
}

void TFileWatcher::FolderChanged()
{
    quiet_.start(); // another file of the folder, or this one: Settle looks
}

void TFileWatcher::Settle()
{
    if (path_.isEmpty())
        return;
    Rewatch();
    const Stamp now = Now();
    // written_ survives this return, so a file that comes back with an equal stamp is still told.
    if (!now.exists)
        return; // told when it is back
    // A folder signal caused by another file ends here.
    if (!written_ && now == stamp_)
        return;
    written_ = false;
    stamp_ = now;
    emit Changed();
}

}  // namespace vcl
