// SPDX-License-Identifier: MIT
#include "Writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Exit.h"

namespace Cli {
namespace {

constexpr std::size_t kBlock = 1u << 16;

}  // namespace

Writer::Writer(int fd) : fd_(fd) { buffer_.reserve(2 * kBlock); }

void Writer::Wrote() {
    if (buffer_.size() >= kBlock) Flush();
}

void Writer::Append(std::string_view text) {
    buffer_.append(text);
    Wrote();
}

void Writer::Flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            buffer_.clear();
            throw WriteError{n < 0 ? std::strerror(errno) : "nothing written"};
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void Writer::HoldStandardDescriptors() {
    for (;;) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        if (fd > 2) {
            ::close(fd);
            return;
        }
    }
}

}  // namespace Cli
