// SPDX-License-Identifier: MIT
// What the harnesses share: the fuzzer's bytes as values, and a check that
// turns a broken promise into a crash the fuzzer reports and keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// Hands out the input as a sequence of values of any plain type; zeros once
// the bytes run out, so that every input, also an empty one, gives values.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    template <typename T>
    T Take()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        const std::size_t count = sizeof(T) < m_size ? sizeof(T) : m_size;
        if (count > 0)
            std::memcpy(&value, m_data, count);
        m_data += count;
        m_size -= count;
        return value;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
};

// A sanitizer only sees undefined behaviour; what the functions promise is
// checked here, and a failure aborts so that the fuzzer saves the input.
#define FUZZ_REQUIRE(condition)                                                                       \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition);      \
            std::abort();                                                                             \
        }                                                                                             \
    } while (false)
