#ifndef ZOLVAR_OPTIONHINT_P_H
#define ZOLVAR_OPTIONHINT_P_H

#include "commandline_p.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace ZolvarTools {

/** What an argument that no option of a program's is named like stands for. */
struct UnknownOption
{
    /**
     * Whether it is plainly meant as an option (--name, --name=value, or a dash and one letter),
     * not data that begins with a dash (-5, -rf).
     */
    bool plainlyOption = false;
    /** The option of @p declarations it most likely means ("--no-text"); empty for none. */
    QString nearest;
};

/**
 * Reads @p argument, a word that began with '-' and named no option of @p declarations: the
 * options of other barcode writers that users type by habit map to their counterparts here
 * (--notext, --fg, -b, -l), and a misspelt long name to the nearest declared one.
 */
UnknownOption unknownOption(const QByteArray &argument,
                            const QVector<OptionDeclaration> &declarations);

/** The edits (insertions, deletions, replacements) that turn @p a into @p b. */
int editDistance(const QByteArray &a, const QByteArray &b);

} // namespace ZolvarTools

#endif
