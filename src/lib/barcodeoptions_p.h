#ifndef ZOLVAR_BARCODEOPTIONS_P_H
#define ZOLVAR_BARCODEOPTIONS_P_H

#include "barcodeoptions.h"

#include <QSharedData>
#include <QString>

namespace Zolvar {

class BarcodeOptionsPrivate : public QSharedData
{
public:
    QString errorCorrection;
    QString symbolSize;
    QString encodation;
    int columns = 0;
    bool rectangle = false;
    bool eci = false;
    bool checkCharacter = false;
    bool fullAscii = false;
    bool gs1 = false;
    BarcodeOptions::TextVisibility humanReadableText = BarcodeOptions::DefaultText;
};

/** A problem of kind Unreadable with @p message, about @p options. */
BarcodeOptions::OptionProblem unreadableOption(BarcodeOptions::Options options,
                                               const QString &message);

/**
 * The rule of @p option, whose value @p read reads into a @p Choice: false, with the problem
 * saying why, when it cannot be read.
 */
template<typename Choice, bool (*read)(const BarcodeOptions &, Choice *, QString *),
         BarcodeOptions::Option option>
BarcodeOptions::OptionProblem readerRule(const BarcodeOptions &options)
{
    Choice choice;
    QString problem;
    if (!read(options, &choice, &problem)) {
        return unreadableOption(option, problem);
    }
    return {};
}

/**
 * An option's value as a message shows it: in quotes, control characters as escapes, and cut
 * short after 32 characters, so that no value can reach a terminal raw or flood it.
 */
QString shownOptionValue(const QString &value);

} // namespace Zolvar

#endif
