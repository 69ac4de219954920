#ifndef ZOLVAR_BITVECTOR_P_H
#define ZOLVAR_BITVECTOR_P_H

#include <QByteArray>

class QDebug;

namespace Zolvar {

class BitVector;
QDebug operator<<(QDebug dbg, const BitVector &v);

/**
 * A growable bit sequence. Bit i lives in byte i / 8 under the mask 1 << (i % 8); the bits of
 * the last byte beyond the size are always 0, so byte equality is bit-sequence equality.
 */
class BitVector
{
public:
    class iterator
    {
    public:
        bool operator!=(const iterator &other) const { return m_index != other.m_index; }
        bool operator*() const { return m_vector->at(m_index); }
        iterator operator++()
        {
            ++m_index;
            return *this;
        }

    private:
        friend class BitVector;
        iterator(const BitVector *vector, int index)
            : m_vector(vector)
            , m_index(index)
        { }
        const BitVector *m_vector;
        int m_index;
    };

    BitVector();
    ~BitVector();

    /** Appends the @p bits lowest bits of @p data, bit 0 first. */
    void appendLSB(int data, int bits);
    /** Appends the @p bits lowest bits of @p data, the highest of them first. */
    void appendMSB(int data, int bits);
    void appendBit(bool bit);
    void append(const BitVector &other);
    bool at(int index) const { return (uchar(m_data.at(index / 8)) >> (index % 8)) & 1; }
    void clear();
    void reserve(int size);
    int size() const { return m_size; }
    /** @p size bits from @p index as an unsigned number, the first bit the most significant. */
    int valueAtMSB(int index, int size) const;

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, m_size); }

    bool operator==(const BitVector &other) const;
    bool operator!=(const BitVector &other) const { return !(*this == other); }

private:
    /** @p size (1 to 32) bits from @p index as a number, the first bit the least significant. */
    quint32 valueAtLSB(int index, int size) const;

    friend QDebug operator<<(QDebug dbg, const BitVector &v);
    QByteArray m_data;
    int m_size = 0;
};

} // namespace Zolvar

#endif
