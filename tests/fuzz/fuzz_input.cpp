/*
 * Decodes numbers and text from the front of the input, each call consuming what it reads, so the
 * order of calls fixes which bytes feed which value.
 */
#include "fuzz_input.h"

#include <algorithm>
#include <climits>

std::uint32_t FuzzInput::Word()
{
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word = (word << 8) | Byte();
    return word;
}

long FuzzInput::InRange(long low, long high)
{
    const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
    // Takes four bytes even for a narrow range: for [-2, 17] the span is 20, so word 45 gives 3.
    return low + static_cast<long>(Word() % span);
}

long FuzzInput::AnyInt32()
{
    static const long edges[] = {0,         1,          -1,        2,        INT_MAX,
                                 INT_MIN,   INT_MAX - 1, INT_MIN + 1, 1000,   100000,
                                 99999999,  999999999,  -99999999, 65536,    20000000};
    const std::uint8_t pick = Byte();
    // 96 of the 256 picks give an edge: 20 % 15 is 5, INT_MIN.
    if (pick < 96)
        return edges[pick % (sizeof edges / sizeof *edges)];
    return static_cast<long>(static_cast<std::int32_t>(Word()));
}

std::string FuzzInput::Rest(size_t limit)
{
    const size_t length = std::min(limit, m_size);
    std::string rest(reinterpret_cast<const char*>(m_data), length);
    m_data += length;
    m_size -= length;
    return rest;
}
