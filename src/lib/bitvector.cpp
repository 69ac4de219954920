#include "bitvector_p.h"

#include <QDebug>

using namespace Zolvar;

BitVector::BitVector() = default;
BitVector::~BitVector() = default;

void BitVector::appendLSB(int data, int bits)
{
    for (int i = 0; i < bits; ++i) {
        appendBit((data >> i) & 1);
    }
}

void BitVector::appendMSB(int data, int bits)
{
    for (int i = bits - 1; i >= 0; --i) {
        appendBit((data >> i) & 1);
    }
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
    // Bit by bit: the other vector's bytes are aligned to its own start, not to our end. The
    // count is taken first so that appending a vector to itself ends.
    const int count = other.size();
    for (int i = 0; i < count; ++i) {
        appendBit(other.at(i));
    }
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
    int result = 0;
    for (int p = index; p < index + size; ++p) {
        result = (result << 1) | int(at(p));
    }
    return result;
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
