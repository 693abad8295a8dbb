// SPDX-License-Identifier: MIT
#include "Writer.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cerrno>
#include <cstring>

#include "Exit.h"

namespace Cli {
namespace {

constexpr std::size_t kBlock = 1u << 16;

#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
constexpr int kNullFlags = O_RDONLY | O_NOINHERIT;
#else
constexpr const char* kNullDevice = "/dev/null";
constexpr int kNullFlags = O_RDONLY | O_CLOEXEC;
#endif

bool g_closed[3] = {};  // the standard descriptors HoldStandardDescriptors filled

}  // namespace

// Append adds less than a block to a buffer that normally holds less than one, so two blocks of
// capacity avoid reallocation.
Writer::Writer(int fd) : fd_(fd) { buffer_.reserve(2 * kBlock); }

void Writer::Wrote() {
    if (buffer_.size() >= kBlock) Flush();
}

void Writer::Append(std::string_view text) {
    if (text.size() < kBlock) {
        buffer_.append(text);
        Wrote();
        return;
    }
    // What is held must go out first, or the large text would overtake it.
    Flush();
    WriteOut(text);
}

void Writer::Flush() {
    try {
        WriteOut(buffer_);
    } catch (const WriteError&) {
        // Part of these bytes may already be written; dropping them keeps a later Flush from
        // sending them again.
        buffer_.clear();
        throw;
    }
    buffer_.clear();
}

void Writer::WriteOut(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A zero count is an error too, since retrying it could loop forever. A short write just
        // continues from done.
        if (n <= 0) throw WriteError{n < 0 ? std::strerror(errno) : "nothing written"};
        done += static_cast<std::size_t>(n);
    }
}

void Writer::HoldStandardDescriptors() {
#ifdef _WIN32
    // Text mode would write "\r\n" for "\n" and end the standard input at a Ctrl-Z byte.
    for (int fd = 0; fd <= 2; ++fd) _setmode(fd, _O_BINARY);
#endif
    // open returns the lowest free descriptor, so closed ones are filled in rising order. With 0
    // and 2 closed, the calls give 0, 2 and then one above 2, which shows that no gap is left and
    // is closed again.
    for (;;) {
        const int fd = ::open(kNullDevice, kNullFlags);
        if (fd < 0) return;
        if (fd > 2) {
            ::close(fd);
            return;
        }
        g_closed[fd] = true;
    }
}

bool Writer::WasClosed(int fd) { return fd >= 0 && fd <= 2 && g_closed[fd]; }

}  // namespace Cli
