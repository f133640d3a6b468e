// Values taken one after another from the front of a fuzzer's input; what
// is left is the text to work on. An input that ends early gives zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Bool() { return (Byte() & 1) != 0; }

    // A value in [low, high].
    long InRange(long low, long high);

    // Any 32-bit value, the edges (0, ±1, the extremes, large powers of
    // ten) more often than the rest.
    long AnyInt32();

    // The rest of the input, at most `limit` bytes.
    std::string Rest(size_t limit);

private:
    std::uint8_t Byte() { return m_size > 0 ? (--m_size, *m_data++) : 0; }
    std::uint32_t Word();

    const std::uint8_t* m_data;
    size_t m_size;
};
