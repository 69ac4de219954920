/*
 * Holds the constants and descriptors through which postal codes, and Pharmacode Two-Track beside
 * them, are drawn by libzint. All of them use ZintShape::Rows with plain input, as their bars
 * differ in height. The descriptors still say TwoDimensions, because the height or position of a
 * bar carries data here, which it does not in an ordinary linear code.
 */
#include "zintengine_p.h"

#include <zint.h>

// Postal codes that libzint writes: bars of two to four heights, each kind as high as libzint makes
// it.

// libzint 2.15 named Mailmark after its 4-state form, beside the new 2D one.
#ifdef BARCODE_MAILMARK_4S
#define ZOLVAR_ZINT_MAILMARK BARCODE_MAILMARK_4S
#else
// Taken when zint.h has no BARCODE_MAILMARK_4S. The test works because libzint defines its
// symbologies as preprocessor macros, and only after zint.h is included, so this block has to stay
// below that include.
#define ZOLVAR_ZINT_MAILMARK BARCODE_MAILMARK
#endif

namespace {

using namespace Zolvar;

// The longest content is 20 digits, the hyphen and a routing code of 11 digits: 20 + 1 + 11 = 32.
// Routing codes of 5 and 9 digits give 26 and 30. A length of 28 is therefore below the limit and
// still not valid, which a length limit alone cannot tell.
constexpr ZintSymbology intelligentMailZint {
    BARCODE_USPS_IMAIL, ZintShape::Rows, ZintInput::Plain, 2, 32, -1, 0, 0};
constexpr const char *intelligentMailAliases[] = {
    "intelligentmail", "intelligent-mail",   "usps-imail", "onecode",
    "usps_imail",      "barcode_usps_imail", nullptr};

constexpr ZintSymbology rm4sccZint {
    BARCODE_RM4SCC, ZintShape::Rows, ZintInput::Plain, 2, 50, -1, 0, 0};
constexpr const char *rm4sccAliases[] = {"royalmail", "royal-mail", "cbc", "barcode_rm4scc",
                                         nullptr};

// KIX shares the bar patterns of RM4SCC but has no start bar, stop bar or check character, so the
// two need separate libzint identifiers although both take digits and upper-case letters.
constexpr ZintSymbology kixZint {BARCODE_KIX, ZintShape::Rows, ZintInput::Plain, 2, 18, -1, 0, 0};
constexpr const char *kixAliases[] = {"kixcode", "dutch-kix", "barcode_kix", nullptr};

// The 23 leaves 15 characters for customer data after the 8 digits of the sorting code.
constexpr ZintSymbology australiaPostZint {
    BARCODE_AUSPOST, ZintShape::Rows, ZintInput::Plain, 2, 23, -1, 0, 0};
constexpr const char *australiaPostAliases[] = {"australiapost", "australia-post",
                                                "barcode_auspost", nullptr};

constexpr ZintSymbology japanPostZint {
    BARCODE_JAPANPOST, ZintShape::Rows, ZintInput::Plain, 2, 20, -1, 0, 0};
constexpr const char *japanPostAliases[] = {"japan-post", "barcode_japanpost", nullptr};

constexpr ZintSymbology postnetZint {
    BARCODE_POSTNET, ZintShape::Rows, ZintInput::Plain, 2, 38, -1, 0, 0};
constexpr const char *postnetAliases[] = {"usps-postnet", "barcode_postnet", nullptr};

// Apart from the identifier this equals the POSTNET entry. The symbols differ in their bars: a
// POSTNET digit has two tall bars of five, a PLANET digit three.
constexpr ZintSymbology planetZint {
    BARCODE_PLANET, ZintShape::Rows, ZintInput::Plain, 2, 38, -1, 0, 0};
constexpr const char *planetAliases[] = {"usps-planet", "barcode_planet", nullptr};

// The content spells out the bars themselves, one letter each: D for a descender, A for an
// ascender, F for a full bar and T for a tracker.
constexpr ZintSymbology daftZint {
    BARCODE_DAFT, ZintShape::Rows, ZintInput::Plain, 2, 250, -1, 0, 0};
constexpr const char *daftAliases[] = {"daftcode", "barcode_daft", nullptr};

// The identifier goes through the macro above, so that one entry compiles with either spelling in
// zint.h. The 26 is the upper end of the 22 to 26 characters in the description.
constexpr ZintSymbology mailmarkZint {
    ZOLVAR_ZINT_MAILMARK, ZintShape::Rows, ZintInput::Plain, 2, 26, -1, 0, 0};
// Both libzint spellings are listed, whichever of them the build found.
constexpr const char *mailmarkAliases[] = {"mailmark-4s", "mailmark_4s", "barcode_mailmark",
                                           "barcode_mailmark_4s", nullptr};

// The limit counts characters, not the value: 64570080, the largest number, has 8 digits. A number
// such as 99999999 also has 8 and is still out of range.
constexpr ZintSymbology pharmacodeTwoTrackZint {
    BARCODE_PHARMA_TWO, ZintShape::Rows, ZintInput::Plain, 2, 8, -1, 0, 0};
constexpr const char *pharmacodeTwoTrackAliases[] = {"pharmacode2", "pharma_two",
                                                     "barcode_pharma_two", nullptr};

} // namespace

ZOLVAR_ZINT_DESCRIPTOR(intelligentMail, TwoDimensions, IntelligentMail, "IntelligentMail",
                       "Intelligent Mail", "imail", intelligentMailAliases,
                       "Intelligent Mail: 20 digits, then - and a routing code of 5 to 11",
                       "it takes 20 digits, then - and 5, 9 or 11 digits")
ZOLVAR_ZINT_DESCRIPTOR(rm4scc, TwoDimensions, RM4SCC, "RM4SCC", "Royal Mail 4-State", "rm4scc",
                       rm4sccAliases,
                       "Royal Mail 4-State Customer Code: digits and upper-case letters",
                       "it takes digits and upper-case letters")
ZOLVAR_ZINT_DESCRIPTOR(kix, TwoDimensions, KIX, "KIX", "Dutch KIX Code", "kix", kixAliases,
                       "Dutch KIX Code: up to 18 digits and upper-case letters",
                       "it takes digits and upper-case letters")
ZOLVAR_ZINT_DESCRIPTOR(australiaPost, TwoDimensions, AustraliaPost, "AustraliaPost",
                       "Australia Post", "auspost", australiaPostAliases,
                       "Australia Post: 8 digits of sorting code, then customer data",
                       "it takes a sorting code of 8 digits and customer data")
ZOLVAR_ZINT_DESCRIPTOR(japanPost, TwoDimensions, JapanPost, "JapanPost", "Japan Post", "japanpost",
                       japanPostAliases, "Japan Post: digits, upper-case letters and -",
                       "it takes digits, upper-case letters and -")
ZOLVAR_ZINT_DESCRIPTOR(postnet, TwoDimensions, POSTNET, "POSTNET", "POSTNET", "postnet",
                       postnetAliases, "POSTNET: 5, 9 or 11 digits", "it takes 5, 9 or 11 digits")
ZOLVAR_ZINT_DESCRIPTOR(planet, TwoDimensions, PLANET, "PLANET", "PLANET", "planet", planetAliases,
                       "PLANET: 11 or 13 digits", "it takes 11 or 13 digits")
ZOLVAR_ZINT_DESCRIPTOR(daft, TwoDimensions, DAFT, "DAFT", "DAFT Code", "daft", daftAliases,
                       "DAFT Code: the letters D, A, F and T, one a bar",
                       "it takes the letters D, A, F and T")
ZOLVAR_ZINT_DESCRIPTOR(mailmark, TwoDimensions, Mailmark, "Mailmark", "Royal Mail Mailmark",
                       "mailmark", mailmarkAliases,
                       "Royal Mail 4-State Mailmark: 22 to 26 characters",
                       "it takes a Mailmark of 22 to 26 characters")
ZOLVAR_ZINT_DESCRIPTOR(pharmacodeTwoTrack, TwoDimensions, PharmacodeTwoTrack, "PharmacodeTwoTrack",
                       "Pharmacode Two-Track", "pharmatwo", pharmacodeTwoTrackAliases,
                       "Pharmacode Two-Track: a number from 4 to 64570080",
                       "it takes a number from 4 to 64570080")
