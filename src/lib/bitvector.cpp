#include "bitvector_p.h"

#include <QDebug>

#include <algorithm>
#include <array>

using namespace Zolvar;

BitVector::BitVector() = default;
BitVector::~BitVector() = default;

namespace {

constexpr std::array<quint8, 256> reversedBytes()
{
    std::array<quint8, 256> table {};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned r = 0;
        for (int i = 0; i < 8; ++i) {
            r |= ((v >> i) & 1u) << (7 - i);
        }
        table[v] = quint8(r);
    }
    return table;
}
constexpr std::array<quint8, 256> reversed_bytes = reversedBytes();

// The @p bits lowest bits of @p value in the opposite order.
quint32 reversed(quint32 value, int bits)
{
    const quint32 all = quint32(reversed_bytes[value & 0xFF]) << 24
        | quint32(reversed_bytes[(value >> 8) & 0xFF]) << 16
        | quint32(reversed_bytes[(value >> 16) & 0xFF]) << 8 | reversed_bytes[value >> 24];
    return all >> (32 - bits);
}

quint64 lowBits(int bits)
{
    return (quint64(1) << bits) - 1;
}

} // namespace

// Bits go in a whole value at a time: a value of up to 32 bits spans at most five bytes.
void BitVector::appendLSB(int data, int bits)
{
    if (bits <= 0) {
        return;
    }
    const int oldBytes = m_data.size();
    const int newSize = m_size + bits;
    const int newBytes = (newSize + 7) / 8;
    if (newBytes > oldBytes) {
        m_data.resize(newBytes);
    }
    char *bytes = m_data.data();
    for (int i = oldBytes; i < newBytes; ++i) {
        bytes[i] = 0;
    }
    quint64 value = (quint64(quint32(data)) & lowBits(std::min(bits, 32))) << (m_size % 8);
    for (int i = m_size / 8; value != 0; ++i) {
        bytes[i] = char(uchar(bytes[i]) | uchar(value));
        value >>= 8;
    }
    m_size = newSize;
}

void BitVector::appendMSB(int data, int bits)
{
    if (bits <= 0) {
        return;
    }
    if (bits > 32) {
        // An int has no bits beyond its 32nd: they lead as zeros.
        appendLSB(0, bits - 32);
        bits = 32;
    }
    appendLSB(int(reversed(quint32(data) & quint32(lowBits(bits)), bits)), bits);
}

void BitVector::appendBit(bool bit)
{
    const int position = m_size % 8;
    if (position == 0) {
        m_data.append('\0');
    }
    if (bit) {
        m_data.data()[m_data.size() - 1] |= char(1 << position);
    }
    ++m_size;
}

void BitVector::append(const BitVector &other)
{
    // The count is taken first so that appending a vector to itself ends.
    const int count = other.size();
    if (m_size % 8 == 0) {
        // Byte-aligned: the other vector's bytes, whose bits past its size are 0, as they are.
        const QByteArray bytes = other.m_data;
        m_data.append(bytes);
        m_size += count;
        return;
    }
    // Otherwise its bytes are aligned to its own start, not to our end: 24 bits at a time.
    for (int i = 0; i < count; i += 24) {
        const int chunk = std::min(24, count - i);
        appendLSB(int(other.valueAtLSB(i, chunk)), chunk);
    }
}

quint32 BitVector::valueAtLSB(int index, int size) const
{
    const auto *bytes = reinterpret_cast<const uchar *>(m_data.constData());
    const int first = index / 8;
    const int last = (index + size - 1) / 8;
    quint64 value = 0;
    for (int i = last; i >= first; --i) {
        value = (value << 8) | bytes[i];
    }
    return quint32((value >> (index % 8)) & lowBits(size));
}

void BitVector::clear()
{
    m_data.clear();
    m_size = 0;
}

void BitVector::reserve(int size)
{
    m_data.reserve(size / 8 + 1);
}

int BitVector::valueAtMSB(int index, int size) const
{
    if (size <= 0) {
        return 0;
    }
    if (size > 32) {
        // Wider than any value: only the lowest 32 bits survive, as shifting in bits would leave.
        int result = 0;
        for (int p = index; p < index + size; ++p) {
            result = int(quint32(result) << 1) | int(at(p));
        }
        return result;
    }
    return int(reversed(valueAtLSB(index, size), size));
}

bool BitVector::operator==(const BitVector &other) const
{
    return m_size == other.m_size && m_data == other.m_data;
}

QDebug Zolvar::operator<<(QDebug dbg, const BitVector &v)
{
    dbg << v.m_data.toHex();
    return dbg;
}
