// SPDX-License-Identifier: MIT
#include "SaveFile.h"

#include <QSaveFile>

#include "Extended.h"

namespace SaveFile {

// Writes a file through QSaveFile, so that the target changes only on a successful commit: Save
// opens it, lets the callback fill it and commits, and throws if a step fails, while WriteAll
// pushes a whole buffer through short writes.
bool WriteAll(QIODevice& file, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 n = file.write(data, size);
        // Zero counts as a failure too, or the loop might never end.
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

void Save(const QString& path, QIODevice::OpenMode mode, const std::function<bool(QSaveFile& file)>& write) {
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly | mode) && write(file) && file.error() == QFileDevice::NoError;
    if (written && file.commit()) return;
    const QString reason = file.errorString();
    file.cancelWriting();  // discarded: file's destructor removes the temporary file
    throw Extended::Fault("Cannot write " + path.toStdString() + ": " + reason.toStdString());
}

}  // namespace SaveFile
