/*
 * Gives libqrencode's symbols and inputs a single owner, so every early return of an encoder frees
 * them.
 */
#ifndef ZOLVAR_QRENCODEPTR_P_H
#define ZOLVAR_QRENCODEPTR_P_H

#include <qrencode.h>

#include <memory>

namespace Zolvar {

// libqrencode's objects, freed with its own functions.
struct QRcodeDeleter
{
    // Not called for null, the result of a failed encode.
    void operator()(QRcode *code) const { QRcode_free(code); }
};
struct QRinputDeleter
{
    void operator()(QRinput *input) const { QRinput_free(input); }
};
using QRcode_ptr = std::unique_ptr<QRcode, QRcodeDeleter>;
using QRinput_ptr = std::unique_ptr<QRinput, QRinputDeleter>;

} // namespace Zolvar

#endif
