// SPDX-License-Identifier: MIT
// Writing a file the user named without ever losing one: through a temporary file that
// replaces the target only once it is complete.
#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

class QSaveFile;

namespace SaveFile {

// Writes all of data, retrying a short write with the rest, so that a failing write names
// its reason (the file system full) in the device's errorString(); false on a failure.
bool WriteAll(QIODevice& file, const char* data, qint64 size);

// Opens path for writing (with mode added, e.g. QIODevice::Unbuffered) and lets write fill
// it; false from write is a failure. A failure leaves an existing file as it was and no new
// one, and raises Extended::Fault "Cannot write <path>: <reason>".
void Save(const QString& path, QIODevice::OpenMode mode, const std::function<bool(QSaveFile& file)>& write);

}  // namespace SaveFile
