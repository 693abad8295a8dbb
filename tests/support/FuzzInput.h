// SPDX-License-Identifier: MIT
// Reads typed values from a fuzzer's bytes; past the end every read gives zeros.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Left() const { return size_ - pos_; }

    void Bytes(void* out, std::size_t n) {
        auto* o = static_cast<std::uint8_t*>(out);
        for (std::size_t i = 0; i < n; ++i) o[i] = pos_ < size_ ? data_[pos_++] : 0;
    }
    template <class T>
    T Get() {
        T v;
        Bytes(&v, sizeof v);
        return v;
    }
    std::uint8_t U8() { return Get<std::uint8_t>(); }
    std::uint16_t U16() { return Get<std::uint16_t>(); }
    std::uint32_t U32() { return Get<std::uint32_t>(); }
    std::uint64_t U64() { return Get<std::uint64_t>(); }
    int Range(int lo, int hi) { return lo + static_cast<int>(U16() % static_cast<unsigned>(hi - lo + 1)); }

    float F32() {
        const std::uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }

    // Any x87 value from 10 bytes, with the explicit integer bit made canonical (set for
    // normal numbers, clear for denormals), as arithmetic produces it.
    long double F80() {
        std::uint64_t mantissa = U64();
        const std::uint16_t signExp = U16();
        if ((signExp & 0x7fff) == 0) {
            mantissa &= ~(std::uint64_t{1} << 63);
        } else {
            mantissa |= std::uint64_t{1} << 63;
        }
        unsigned char raw[sizeof(long double)] = {};
        std::memcpy(raw, &mantissa, 8);
        std::memcpy(raw + 8, &signExp, 2);
        long double v;
        std::memcpy(&v, raw, sizeof v);
        return v;
    }

    std::string_view Rest() {
        std::string_view r(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return r;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Fails the run with a message; libFuzzer records the input as a crash.
#define FUZZ_CHECK(cond, ...)                                                               \
    do {                                                                                    \
        if (!(cond)) {                                                                      \
            std::fprintf(stderr, "check failed at %s:%d: %s\n", __FILE__, __LINE__, #cond); \
            std::fprintf(stderr, __VA_ARGS__);                                              \
            std::fprintf(stderr, "\n");                                                     \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)
