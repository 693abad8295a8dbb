// SPDX-License-Identifier: MIT
// Buffered output to a file descriptor that reports the first failed write.
#pragma once

#include <string>
#include <string_view>

namespace Cli {

class Writer {
public:
    explicit Writer(int fd = 1);

    // Formats append here, then call Wrote().
    std::string& Buffer() { return buffer_; }
    // Writes the buffer out once it holds a block.
    void Wrote();
    // Appends text, or writes it out at once after the buffer when it holds a block itself.
    void Append(std::string_view text);
    // Writes everything held; throws WriteError on a failure.
    void Flush();

    // Puts a read-only /dev/null on closed standard descriptors, so no file opened later
    // takes their place and a write to a closed stdout fails (EBADF) as it should. On
    // Windows it also puts the three in binary mode: the bytes are those of every platform.
    static void HoldStandardDescriptors();
    // Whether standard descriptor fd (0, 1 or 2) was closed when HoldStandardDescriptors ran.
    static bool WasClosed(int fd);

private:
    void WriteOut(std::string_view bytes);

    int fd_;
    std::string buffer_;
};

}  // namespace Cli
