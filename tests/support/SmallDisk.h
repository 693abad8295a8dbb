// SPDX-License-Identifier: MIT
// Stopping a save part way: a small tmpfs mounted on a directory (the file system full), or a
// small file size limit (a write beyond it fails with EFBIG).
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <QFile>
#include <QString>
#include <csignal>

// Mounts a tmpfs of bytes on dir, in a mount namespace of the test's own so that the mount goes
// with the process whatever happens. False where the test may not mount (no root, a container).
inline bool MountSmallFileSystem(const QString& dir, int bytes) {
    static const bool ownNamespace =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    return ownNamespace && mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                                 options.constData()) == 0;
}

inline void UnmountSmallFileSystem(const QString& dir) {
    umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
}

// A smaller file size limit for its lifetime, with SIGXFSZ ignored so that a write beyond it
// fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        const rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*signal_)(int);
};
