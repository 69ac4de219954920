/*
 * Describes the linear symbologies that libzint encodes, as constant tables with no encoding logic
 * of their own. Each has a ZintSymbology with its limits and a null-terminated alias list, which a
 * macro call at the end joins into a public descriptor. Through the descriptor's two function
 * pointers, the data check runs libzint and keeps the symbol, and the encoder then takes that
 * symbol over if the data is the same. The kept symbol is matched by the address of the
 * ZintSymbology, so check and encoder must be instantiated with the same object.
 */
#include "zintengine_p.h"

#include <zint.h>

// Linear codes that libzint writes: one row of bars, as high as the barcode is drawn.
namespace {

using namespace Zolvar;

// The fields are positional: number, shape, input, quiet zone, capacity, then three options. Input
// is Plain, so the digits come without an AI: 14 digits just fit the 14 bytes, while "(01)" in
// front makes 18 and is refused before libzint sees it.
constexpr ZintSymbology dataBarZint {
    BARCODE_DBAR_OMN, ZintShape::Linear, ZintInput::Plain, 1, 14, -1, 0, 0};
// ZintNames carries no count for its aliases, so the closing nullptr is what marks the end of the
// list. The symbology's key, here "databar", is given in the descriptor and not repeated among the
// aliases.
constexpr const char *dataBarAliases[] = {"databar-omni", "gs1-databar",      "rss14", "rss-14",
                                          "dbar_omn",     "barcode_dbar_omn", nullptr};

// The capacity tests length alone. Fourteen digits that start with 2 pass it, and it is left to
// libzint to judge the first digit.
constexpr ZintSymbology dataBarLimitedZint {
    BARCODE_DBAR_LTD, ZintShape::Linear, ZintInput::Plain, 1, 14, -1, 0, 0};
constexpr const char *dataBarLimitedAliases[] = {
    "databar-limited", "databarlimited",   "rsslimited", "rss_ltd",
    "dbar_ltd",        "barcode_dbar_ltd", nullptr};

// The one table here with Gs1 input: libzint is told to expect AIs in brackets, and a symbol that
// it merely warns is noncompliant is refused as well. The brackets count towards the 200 bytes, so
// "(01)09506000134352" uses 18 of them.
constexpr ZintSymbology dataBarExpandedZint {
    BARCODE_DBAR_EXP, ZintShape::Linear, ZintInput::Gs1, 1, 200, -1, 0, 0};
constexpr const char *dataBarExpandedAliases[] = {
    "databar-expanded", "databarexpanded",  "rssexpanded", "rss_exp",
    "dbar_exp",         "barcode_dbar_exp", nullptr};

// The quiet zone of 10 goes to Symbol::row with the bars, so it belongs to the symbol and is not
// part of the width libzint reports.
constexpr ZintSymbology code11Zint {
    BARCODE_CODE11, ZintShape::Linear, ZintInput::Plain, 10, 140, -1, 0, 0};
constexpr const char *code11Aliases[] = {"code-11", "usd-8", "barcode_code11", nullptr};

constexpr ZintSymbology msiPlesseyZint {
    BARCODE_MSI_PLESSEY, ZintShape::Linear, ZintInput::Plain, 10, 92, -1, 0, 0};
constexpr const char *msiPlesseyAliases[] = {"msiplessey", "msi-plessey", "msi_plessey",
                                             "barcode_msi_plessey", nullptr};

// This symbology has the bare key "plessey", while MSI Plessey goes by "msi"; the two have
// different capacities, 67 and 92 bytes.
constexpr ZintSymbology ukPlesseyZint {
    BARCODE_PLESSEY, ZintShape::Linear, ZintInput::Plain, 10, 67, -1, 0, 0};
constexpr const char *ukPlesseyAliases[] = {"ukplessey", "uk-plessey", "barcode_plessey", nullptr};

// Capacity counts bytes of UTF-8, which equals characters only for ASCII: 69 letters fit, but 68
// letters and one "é" make 70 bytes and are too long.
constexpr ZintSymbology telepenZint {
    BARCODE_TELEPEN, ZintShape::Linear, ZintInput::Plain, 10, 69, -1, 0, 0};
constexpr const char *telepenAliases[] = {"telepen-alpha", "barcode_telepen", nullptr};

// A separate libzint number from plain Telepen, with its own capacity: 136 digits are 68 pairs.
constexpr ZintSymbology telepenNumericZint {
    BARCODE_TELEPEN_NUM, ZintShape::Linear, ZintInput::Plain, 10, 136, -1, 0, 0};
constexpr const char *telepenNumericAliases[] = {"telepen-numeric", "telepennumeric", "telepen_num",
                                                 "barcode_telepen_num", nullptr};

// Six bytes are the digits of 131070, the largest number the descriptor names. A number such as
// 999999 is no longer than that, so its refusal has to come from libzint.
constexpr ZintSymbology pharmacodeZint {
    BARCODE_PHARMA, ZintShape::Linear, ZintInput::Plain, 6, 6, -1, 0, 0};
constexpr const char *pharmacodeAliases[] = {"pharma", "laetus", "barcode_pharma", nullptr};

// Nine bytes leave room for the 8 digits and the optional check digit.
constexpr ZintSymbology code32Zint {
    BARCODE_CODE32, ZintShape::Linear, ZintInput::Plain, 10, 9, -1, 0, 0};
constexpr const char *code32Aliases[] = {"italian-pharmacode", "minsan", "barcode_code32", nullptr};

// Eight bytes are the 7 digits and the optional check digit.
constexpr ZintSymbology pznZint {BARCODE_PZN, ZintShape::Linear, ZintInput::Plain, 10, 8, -1, 0, 0};
constexpr const char *pznAliases[] = {"pzn8", "pharmazentralnummer", "barcode_pzn", nullptr};

// Seven bytes are the digits of 7742862; 9999999 has the same length and gets as far as libzint.
constexpr ZintSymbology channelCodeZint {
    BARCODE_CHANNEL, ZintShape::Linear, ZintInput::Plain, 2, 7, -1, 0, 0};
constexpr const char *channelCodeAliases[] = {"channelcode", "channel-code", "barcode_channel",
                                              nullptr};

// The four Code 2 of 5 tables differ in capacity (112, 80, 113 and 79 bytes), so a value cannot be
// carried over from one to another.
constexpr ZintSymbology code25StandardZint {
    BARCODE_C25STANDARD, ZintShape::Linear, ZintInput::Plain, 10, 112, -1, 0, 0};
// The unqualified "code25" is listed for this variant alone; the other three need a name that says
// which they are.
constexpr const char *code25StandardAliases[] = {"code25", "c25matrix", "matrix2of5",
                                                 "barcode_c25standard", nullptr};

constexpr ZintSymbology code25IataZint {
    BARCODE_C25IATA, ZintShape::Linear, ZintInput::Plain, 10, 80, -1, 0, 0};
constexpr const char *code25IataAliases[] = {"iata2of5", "barcode_c25iata", nullptr};

constexpr ZintSymbology code25DataLogicZint {
    BARCODE_C25LOGIC, ZintShape::Linear, ZintInput::Plain, 10, 113, -1, 0, 0};
constexpr const char *code25DataLogicAliases[] = {"datalogic2of5", "barcode_c25logic", nullptr};

constexpr ZintSymbology code25IndustrialZint {
    BARCODE_C25IND, ZintShape::Linear, ZintInput::Plain, 10, 79, -1, 0, 0};
constexpr const char *code25IndustrialAliases[] = {"industrial2of5", "barcode_c25ind", nullptr};

// Exactly the 13 digits of the descriptor's text fit: a fourteenth is refused by length before
// libzint runs.
constexpr ZintSymbology dpLeitcodeZint {
    BARCODE_DPLEIT, ZintShape::Linear, ZintInput::Plain, 10, 13, -1, 0, 0};
constexpr const char *dpLeitcodeAliases[] = {"leitcode", "barcode_dpleit", nullptr};

constexpr ZintSymbology dpIdentcodeZint {
    BARCODE_DPIDENT, ZintShape::Linear, ZintInput::Plain, 10, 11, -1, 0, 0};
constexpr const char *dpIdentcodeAliases[] = {"identcode", "barcode_dpident", nullptr};

constexpr ZintSymbology koreaPostZint {
    BARCODE_KOREAPOST, ZintShape::Linear, ZintInput::Plain, 10, 6, -1, 0, 0};
constexpr const char *koreaPostAliases[] = {"korea-post", "barcode_koreapost", nullptr};

// The capacity is only the upper end of the 7 to 18 characters; data of fewer than 7 is within it
// and goes on to libzint.
constexpr ZintSymbology bc412Zint {
    BARCODE_BC412, ZintShape::Linear, ZintInput::Plain, 10, 18, -1, 0, 0};
constexpr const char *bc412Aliases[] = {"ibm-bc412", "barcode_bc412", nullptr};

constexpr ZintSymbology flattermarkenZint {
    BARCODE_FLAT, ZintShape::Linear, ZintInput::Plain, 10, 128, -1, 0, 0};
constexpr const char *flattermarkenAliases[] = {"flattermarken", "barcode_flat", nullptr};

// One byte is one letter, so "AB" is already too long, while a single letter outside A to E is
// left to libzint.
constexpr ZintSymbology fimZint {BARCODE_FIM, ZintShape::Linear, ZintInput::Plain, 10, 1, -1, 0, 0};
constexpr const char *fimAliases[] = {"barcode_fim", nullptr};

} // namespace

// The first argument is pasted into two names: dataBar finds dataBarZint above and defines
// dataBarSymbology. From the third on, the arguments fill ZintNames in order: type, enum name,
// name, key, aliases, summary and the sentence on what it takes. The macro declares the descriptor
// extern first because a constexpr object at namespace scope would otherwise be local to this
// source file. The texts only describe the limits; a change to a capacity above has to be made in
// the wording here too.
ZOLVAR_ZINT_DESCRIPTOR(dataBar, OneDimension, DataBar, "DataBar", "GS1 DataBar", "databar",
                       dataBarAliases,
                       "GS1 DataBar Omnidirectional: 13 digits, or 14 with the check digit",
                       "it takes 13 digits, or 14 with the check digit")
ZOLVAR_ZINT_DESCRIPTOR(dataBarLimited, OneDimension, DataBarLimited, "DataBarLimited",
                       "GS1 DataBar Limited", "databarltd", dataBarLimitedAliases,
                       "GS1 DataBar Limited: 13 digits from 0 or 1, or 14 with the check",
                       "it takes 13 digits starting 0 or 1, or 14 with the check digit")
ZOLVAR_ZINT_DESCRIPTOR(dataBarExpanded, OneDimension, DataBarExpanded, "DataBarExpanded",
                       "GS1 DataBar Expanded", "databarexp", dataBarExpandedAliases,
                       "GS1 DataBar Expanded: a GS1 element string, (01)...(10)...",
                       "it takes a GS1 element string with its AIs in brackets")
ZOLVAR_ZINT_DESCRIPTOR(code11, OneDimension, Code11, "Code11", "Code 11", "code11", code11Aliases,
                       "Code 11: digits and -, with two check digits", "it takes digits and -")
ZOLVAR_ZINT_DESCRIPTOR(msiPlessey, OneDimension, MSIPlessey, "MSIPlessey", "MSI Plessey", "msi",
                       msiPlesseyAliases, "MSI Plessey: digits", "it takes digits")
ZOLVAR_ZINT_DESCRIPTOR(ukPlessey, OneDimension, UKPlessey, "UKPlessey", "UK Plessey", "plessey",
                       ukPlesseyAliases, "UK Plessey: digits and A-F", "it takes digits and A-F")
ZOLVAR_ZINT_DESCRIPTOR(telepen, OneDimension, Telepen, "Telepen", "Telepen", "telepen",
                       telepenAliases, "Telepen: ASCII, up to 69 characters", "it takes ASCII")
ZOLVAR_ZINT_DESCRIPTOR(telepenNumeric, OneDimension, TelepenNumeric, "TelepenNumeric",
                       "Telepen Numeric", "telepennum", telepenNumericAliases,
                       "Telepen Numeric: digits in pairs, up to 136",
                       "it takes digits, and X as the last one")
ZOLVAR_ZINT_DESCRIPTOR(pharmacode, OneDimension, Pharmacode, "Pharmacode", "Pharmacode",
                       "pharmacode", pharmacodeAliases, "Pharmacode: a number from 3 to 131070",
                       "it takes a number from 3 to 131070")
ZOLVAR_ZINT_DESCRIPTOR(code32, OneDimension, Code32, "Code32", "Code 32", "code32", code32Aliases,
                       "Code 32: Italian pharmacy code, 8 digits, or 9 with the check",
                       "it takes 8 digits, or 9 with the check digit")
ZOLVAR_ZINT_DESCRIPTOR(pzn, OneDimension, PZN, "PZN", "PZN", "pzn", pznAliases,
                       "PZN: German pharmacy number, 7 digits, or 8 with the check digit",
                       "it takes 7 digits, or 8 with the check digit")
ZOLVAR_ZINT_DESCRIPTOR(channelCode, OneDimension, ChannelCode, "ChannelCode", "Channel Code",
                       "channel", channelCodeAliases,
                       "Channel Code: a number of up to 7 digits, to 7742862",
                       "it takes a number from 0 to 7742862")
ZOLVAR_ZINT_DESCRIPTOR(code25Standard, OneDimension, Code25Standard, "Code25Standard",
                       "Code 2 of 5 Standard", "c25standard", code25StandardAliases,
                       "Code 2 of 5 Standard (Matrix): digits", "it takes digits")
ZOLVAR_ZINT_DESCRIPTOR(code25Iata, OneDimension, Code25Iata, "Code25Iata", "Code 2 of 5 IATA",
                       "c25iata", code25IataAliases, "Code 2 of 5 IATA: digits", "it takes digits")
ZOLVAR_ZINT_DESCRIPTOR(code25DataLogic, OneDimension, Code25DataLogic, "Code25DataLogic",
                       "Code 2 of 5 Data Logic", "c25logic", code25DataLogicAliases,
                       "Code 2 of 5 Data Logic: digits", "it takes digits")
ZOLVAR_ZINT_DESCRIPTOR(code25Industrial, OneDimension, Code25Industrial, "Code25Industrial",
                       "Code 2 of 5 Industrial", "c25ind", code25IndustrialAliases,
                       "Code 2 of 5 Industrial: digits", "it takes digits")
ZOLVAR_ZINT_DESCRIPTOR(dpLeitcode, OneDimension, DPLeitcode, "DPLeitcode", "Deutsche Post Leitcode",
                       "dpleit", dpLeitcodeAliases, "Deutsche Post Leitcode: 13 digits",
                       "it takes 13 digits")
ZOLVAR_ZINT_DESCRIPTOR(dpIdentcode, OneDimension, DPIdentcode, "DPIdentcode",
                       "Deutsche Post Identcode", "dpident", dpIdentcodeAliases,
                       "Deutsche Post Identcode: 11 digits", "it takes 11 digits")
ZOLVAR_ZINT_DESCRIPTOR(koreaPost, OneDimension, KoreaPost, "KoreaPost", "Korea Post", "koreapost",
                       koreaPostAliases, "Korea Post: a postal code of 6 digits",
                       "it takes 6 digits")
ZOLVAR_ZINT_DESCRIPTOR(bc412, OneDimension, BC412, "BC412", "BC412", "bc412", bc412Aliases,
                       "BC412: 7 to 18 digits and upper-case letters but O",
                       "it takes digits and upper-case letters but O")
ZOLVAR_ZINT_DESCRIPTOR(flattermarken, OneDimension, Flattermarken, "Flattermarken", "Flattermarken",
                       "flat", flattermarkenAliases, "Flattermarken: digits", "it takes digits")
ZOLVAR_ZINT_DESCRIPTOR(fim, OneDimension, FIM, "FIM", "Facing Identification Mark", "fim",
                       fimAliases, "Facing Identification Mark: one of A, B, C, D, E",
                       "it takes one of A, B, C, D, E")
