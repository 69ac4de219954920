/*
 * Turns one macro list of symbology names into what the rest of the library needs to find a
 * descriptor. The list is expanded twice, first into declarations of descriptors defined elsewhere
 * and then into a constant array of their addresses. Callers walk that array through
 * symbologies(), or go from a type to its descriptor through symbology(), whose table is filled
 * from the same array. isNamed() stands apart from both: it tests a single descriptor against a
 * typed name, so finding a symbology by name means walking the list and asking it of each entry.
 */
#include "symbologydescriptor_p.h"

#include <array>
#include <iterator>

using namespace Zolvar;

// Every symbology of the library, one line each, in the order of BarcodeType: each names the
// descriptor <name>Symbology that its encoder's file defines.
#define ZOLVAR_SYMBOLOGIES(X)                                                                      \
    X(qrCode)                                                                                      \
    X(dataMatrix)                                                                                  \
    X(aztec)                                                                                       \
    X(code39)                                                                                      \
    X(code93)                                                                                      \
    X(code128)                                                                                     \
    X(pdf417)                                                                                      \
    X(ean13)                                                                                       \
    X(ean8)                                                                                        \
    X(upcA)                                                                                        \
    X(upcE)                                                                                        \
    X(itf)                                                                                         \
    X(itf14)                                                                                       \
    X(codabar)                                                                                     \
    X(microQr)                                                                                     \
    X(rmqr)                                                                                        \
    X(hanXin)                                                                                      \
    X(gridMatrix)                                                                                  \
    X(codeOne)                                                                                     \
    X(microPdf417)                                                                                 \
    X(code16k)                                                                                     \
    X(code49)                                                                                      \
    X(codablockF)                                                                                  \
    X(dataBarStacked)                                                                              \
    X(dataBarStackedOmni)                                                                          \
    X(dataBarExpandedStacked)                                                                      \
    X(dataBar)                                                                                     \
    X(dataBarLimited)                                                                              \
    X(dataBarExpanded)                                                                             \
    X(code11)                                                                                      \
    X(msiPlessey)                                                                                  \
    X(ukPlessey)                                                                                   \
    X(telepen)                                                                                     \
    X(telepenNumeric)                                                                              \
    X(pharmacode)                                                                                  \
    X(code32)                                                                                      \
    X(pzn)                                                                                         \
    X(channelCode)                                                                                 \
    X(code25Standard)                                                                              \
    X(code25Iata)                                                                                  \
    X(code25DataLogic)                                                                             \
    X(code25Industrial)                                                                            \
    X(dpLeitcode)                                                                                  \
    X(dpIdentcode)                                                                                 \
    X(koreaPost)                                                                                   \
    X(bc412)                                                                                       \
    X(flattermarken)                                                                               \
    X(fim)                                                                                         \
    X(intelligentMail)                                                                             \
    X(rm4scc)                                                                                      \
    X(kix)                                                                                         \
    X(australiaPost)                                                                               \
    X(japanPost)                                                                                   \
    X(postnet)                                                                                     \
    X(planet)                                                                                      \
    X(daft)                                                                                        \
    X(mailmark)                                                                                    \
    X(pharmacodeTwoTrack)

namespace Zolvar {
// The extern matters: a const object at namespace scope otherwise has internal linkage, and this
// would be read as a definition without an initialiser. A name in the list that no file defines
// with external linkage compiles here and fails only at link time.
#define ZOLVAR_DECLARE_SYMBOLOGY(name) extern const SymbologyDescriptor name##Symbology;
ZOLVAR_SYMBOLOGIES(ZOLVAR_DECLARE_SYMBOLOGY)
#undef ZOLVAR_DECLARE_SYMBOLOGY
} // namespace Zolvar

namespace {

#define ZOLVAR_LIST_SYMBOLOGY(name) &name##Symbology,
// Holds addresses only, which are constants, so the array is ready before any dynamic
// initialisation runs. Its order is the order of the macro list, and symbologies() passes that on
// unchanged.
const SymbologyDescriptor *const symbology_list[] = {ZOLVAR_SYMBOLOGIES(ZOLVAR_LIST_SYMBOLOGY)};
#undef ZOLVAR_LIST_SYMBOLOGY

// Bounds both the filling and the lookup: types 0 to 255 have a slot. The two checks must use the
// same limit, or a lookup could read past the array.
constexpr std::size_t TableSize = 256;

// The descriptors by their type, for a lookup without a search; built once, on first use.
struct TypeTable
{
    // The empty braces set each slot to null, which is how a type without a descriptor comes to be
    // answered with null.
    std::array<const SymbologyDescriptor *, TableSize> byType {};

    // Reads the type out of each descriptor, so the descriptors must be initialised before the
    // first call of symbology(); the table is not filled again later.
    TypeTable()
    {
        for (const SymbologyDescriptor *descriptor : symbology_list) {
            // A descriptor whose type is 256 or more is left out of the table without a message,
            // though symbologies() still lists it.
            if (std::size_t(descriptor->type) < TableSize) {
                // The slot comes from the descriptor's own type and not from its place in the
                // list, so a wrong order there does not disturb lookups. If two descriptors had
                // the same type, the later one would win.
                byType[descriptor->type] = descriptor;
            }
        }
    }
};

} // namespace

// The result is a half-open range over the static array: end points one past the last entry and
// must not be dereferenced. The pointers stay valid for the whole run, and the caller owns
// nothing.
SymbologyList Zolvar::symbologies()
{
    return {std::begin(symbology_list), std::end(symbology_list)};
}

const SymbologyDescriptor *Zolvar::symbology(BarcodeType type)
{
    // A local static is initialised under the language's own guard, so threads that make the first
    // call together still build a single table; afterwards it is only read.
    static const TypeTable table;
    // The cast to an unsigned type lets one comparison reject both ends: a value of -1 becomes a
    // huge number and fails the test just as 256 does.
    return std::size_t(type) < TableSize ? table.byType[type] : nullptr;
}

bool Zolvar::isNamed(const SymbologyDescriptor &descriptor, const QString &key)
{
    // Compares whole strings without trimming: "QRCODE" matches the key "qrcode", but "qrcode "
    // with a trailing space does not. The descriptor's bytes are read as Latin-1, so keys and
    // aliases must not hold UTF-8 sequences beyond ASCII.
    const auto same = [&key](const char *name) {
        return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (same(descriptor.key)) {
        return true;
    }
    // Two conditions end the loop: a null aliases pointer means there are none, and a null entry
    // closes the array. An alias array without that last null would be read past its end.
    for (const char *const *alias = descriptor.aliases; alias && *alias; ++alias) {
        if (same(*alias)) {
            return true;
        }
    }
    // The enumName and name fields are not consulted, so a display name such as "QR Code" is
    // accepted only if it is also listed as an alias.
    return false;
}
