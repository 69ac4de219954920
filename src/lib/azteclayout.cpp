#include "azteclayout_p.h"

#include "reedsolomon_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

using namespace Zolvar;
using namespace Zolvar::AztecCode;

namespace {

int aztecCompactDataBits(int layer)
{
    return (88 + 16 * layer) * layer;
}

int aztecFullDataBits(int layer)
{
    return (112 + 16 * layer) * layer;
}

struct aztec_layer_property_t
{
    std::uint8_t layer;
    std::uint8_t codeWordSize;
    std::uint16_t gf;
};

// Code-word width and field for every layer count up to each entry's layer.
constexpr aztec_layer_property_t aztec_layer_properties[] = {
    {2, 6, ReedSolomon::GF64},
    {8, 8, ReedSolomon::GF256},
    {22, 10, ReedSolomon::GF1024},
    {32, 12, ReedSolomon::GF4096},
};

enum {
    // The compact mode message holds the data code-word count − 1 in 6 bits.
    CompactMaxCodeWords = 64,
};

// A symbol is chosen only when the message, before stuffing, fills less than this share of its
// data capacity: the rest takes the stuff bits and enough check words to read a damaged symbol.
constexpr double MessageShareOfCapacity = 0.77;

bool messageFits(int messageBits, int capacity)
{
    return capacity * MessageShareOfCapacity > messageBits;
}

aztec_layer_property_t layerProperties(int layerCount)
{
    return *std::find_if(
        std::begin(aztec_layer_properties), std::end(aztec_layer_properties),
        [layerCount](const aztec_layer_property_t &p) { return p.layer >= layerCount; });
}

// bitStuffAndPad, also telling how many padding bits complete the last code word.
BitVector stuffAndPad(const BitVector &input, int codeWordSize, int *paddingBits)
{
    const int w = codeWordSize;
    const int allOnesValue = (1 << (w - 1)) - 1;
    BitVector res;
    res.reserve(input.size() + input.size() / (w - 1) + w);

    int i = 0;
    while (i < input.size() - (w - 1)) {
        const int v = input.valueAtMSB(i, w - 1);
        i += w - 1;
        int last;
        if (v == 0) {
            last = 1; // stuff bit
        } else if (v == allOnesValue) {
            last = 0; // stuff bit
        } else {
            last = input.at(i);
            ++i;
        }
        res.appendMSB((v << 1) | last, w);
    }
    for (; i < input.size(); ++i) {
        res.appendBit(input.at(i));
    }

    const int unpadded = res.size();
    const int trailingBits = res.size() % w;
    if (trailingBits != 0) {
        bool allOnes = true;
        for (int k = res.size() - trailingBits; k < res.size(); ++k) {
            allOnes = allOnes && res.at(k);
        }
        // The padding is ones, but a code word must not be all ones: then its last bit is 0.
        while (res.size() % w != 0) {
            if (res.size() % w == w - 1) {
                res.appendBit(!allOnes);
            } else {
                res.appendBit(true);
            }
        }
    }
    *paddingBits = res.size() - unpadded;
    return res;
}

} // namespace

BitVector AztecCode::bitStuffAndPad(const BitVector &input, int codeWordSize)
{
    int paddingBits = 0;
    return stuffAndPad(input, codeWordSize, &paddingBits);
}

int AztecCode::Layout::capacity() const
{
    return compact ? aztecCompactDataBits(layerCount) : aztecFullDataBits(layerCount);
}

int AztecCode::Layout::size() const
{
    return compact ? CompactMaxSize - 2 * aztecCompactLayerOffset[layerCount - 1]
                   : FullMaxSize - 2 * aztecFullLayerOffset[layerCount - 1];
}

AztecCode::Layout AztecCode::chooseLayout(const BitVector &message)
{
    const int n = message.size();
    Layout full;
    for (int layers = 1; layers <= FullLayerCount; ++layers) {
        if (messageFits(n, aztecFullDataBits(layers))) {
            full.layerCount = layers;
            break;
        }
    }
    // A compact symbol is taken whenever one fits.
    Layout layout = full;
    for (int layers = 1; layers <= CompactLayerCount; ++layers) {
        if (messageFits(n, aztecCompactDataBits(layers))) {
            layout.compact = true;
            layout.layerCount = layers;
            break;
        }
    }
    if (layout.isNull()) {
        return layout;
    }

    auto stuff = [&message](Layout &l) {
        const aztec_layer_property_t properties = layerProperties(l.layerCount);
        l.codeWordSize = properties.codeWordSize;
        l.gf = properties.gf;
        l.codeWords = stuffAndPad(message, l.codeWordSize, &l.paddingBits);
    };
    stuff(layout);
    // Stuffing can push a compact symbol past the code-word count its mode message can state;
    // the full-range symbol chosen for the same message takes it instead.
    if (layout.compact && layout.dataCodeWords() > CompactMaxCodeWords) {
        layout = full;
        stuff(layout);
    }
    return layout;
}

namespace {

// A symbol a request may take, in the order it is tried: compact ones first, smaller first.
struct Candidate
{
    bool compact;
    int layerCount;
};

template<typename Visit>
void forEachCandidate(const LayoutRequest &request, Visit visit)
{
    const auto family = [&](bool compact, int most) {
        if (request.layerCount != 0) {
            return request.layerCount <= most && visit(Candidate {compact, request.layerCount});
        }
        for (int layers = 1; layers <= most; ++layers) {
            if (visit(Candidate {compact, layers})) {
                return true;
            }
        }
        return false;
    };
    if (request.range != LayoutRequest::FullOnly && family(true, CompactLayerCount)) {
        return;
    }
    if (request.range != LayoutRequest::CompactOnly) {
        family(false, FullLayerCount);
    }
}

int checkWordsAtLeast(int percent, int codeWords)
{
    return (percent * codeWords + 99) / 100;
}

} // namespace

AztecCode::Layout AztecCode::chooseLayout(const BitVector &message, const LayoutRequest &request)
{
    if (request.isDefault()) {
        return chooseLayout(message);
    }
    const int n = message.size();
    Layout chosen;
    forEachCandidate(request, [&](Candidate candidate) {
        Layout layout;
        layout.compact = candidate.compact;
        layout.layerCount = candidate.layerCount;
        const int capacity = layout.capacity();
        if (request.checkPercent == 0 ? !messageFits(n, capacity) : n >= capacity) {
            return false;
        }
        const aztec_layer_property_t properties = layerProperties(layout.layerCount);
        layout.codeWordSize = properties.codeWordSize;
        layout.gf = properties.gf;
        layout.codeWords = stuffAndPad(message, layout.codeWordSize, &layout.paddingBits);
        const int codeWords = capacity / layout.codeWordSize;
        const int checkWords = codeWords - layout.dataCodeWords();
        const int leastCheckWords = std::max(1, checkWordsAtLeast(request.checkPercent, codeWords));
        if (checkWords < leastCheckWords
            || (layout.compact && layout.dataCodeWords() > CompactMaxCodeWords)) {
            return false;
        }
        chosen = std::move(layout);
        return true;
    });
    return chosen;
}

int AztecCode::largestMessage(const LayoutRequest &request)
{
    int largest = 0;
    forEachCandidate(request, [&](Candidate candidate) {
        Layout layout;
        layout.compact = candidate.compact;
        layout.layerCount = candidate.layerCount;
        const int capacity = layout.capacity();
        const int w = layerProperties(layout.layerCount).codeWordSize;
        int bits;
        if (request.checkPercent == 0) {
            // The largest n below capacity · share.
            bits = int(std::ceil(capacity * MessageShareOfCapacity)) - 1;
        } else {
            const int codeWords = capacity / w;
            bits =
                (codeWords - std::max(1, checkWordsAtLeast(request.checkPercent, codeWords))) * w;
        }
        if (layout.compact) {
            bits = std::min(bits, CompactMaxCodeWords * w);
        }
        largest = std::max(largest, bits);
        return false;
    });
    return largest;
}

BitVector AztecCode::modeMessage(const Layout &layout)
{
    BitVector modeMsg;
    if (layout.compact) {
        modeMsg.appendMSB(layout.layerCount - 1, 2);
        modeMsg.appendMSB(layout.dataCodeWords() - 1, 6);
        modeMsg.append(ReedSolomon(ReedSolomon::GF16, 5).encode(modeMsg));
    } else {
        modeMsg.appendMSB(layout.layerCount - 1, 5);
        modeMsg.appendMSB(layout.dataCodeWords() - 1, 11);
        modeMsg.append(ReedSolomon(ReedSolomon::GF16, 6).encode(modeMsg));
    }
    return modeMsg;
}

BitVector AztecCode::layerData(const Layout &layout)
{
    const int w = layout.codeWordSize;
    const int availableBits = layout.capacity();
    // The margin of chooseLayout leaves at least one check word.
    const int rsWordCount = availableBits / w - layout.dataCodeWords();
    const BitVector rsData = ReedSolomon(layout.gf, rsWordCount).encode(layout.codeWords);

    // What is left over after the last whole code word comes first, as zeros.
    BitVector encodedData;
    encodedData.reserve(availableBits);
    encodedData.appendMSB(0, availableBits - layout.codeWords.size() - rsData.size());
    encodedData.append(layout.codeWords);
    encodedData.append(rsData);
    return encodedData;
}
