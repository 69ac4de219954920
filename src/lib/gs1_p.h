#ifndef ZOLVAR_GS1_P_H
#define ZOLVAR_GS1_P_H

#include <QByteArray>
#include <QString>

#include <vector>

namespace Zolvar {

class AbstractBarcode;

/**
 * GS1 element strings: application identifiers (AIs), each followed by its data, written by
 * people in the bracket form "(01)09506000134352(17)201225(10)ABC123" and carried by a symbol as
 * the digits of each AI and its data one after another, with FNC1 after each element whose
 * length the AI does not fix in advance, unless it is the last.
 */
namespace Gs1 {

enum : char {
    // How FNC1 stands between two elements in the data handed to an encoder: GS, the character
    // that readers put in its place, and one that no element's data can hold.
    Separator = '\x1d',
};

struct Element
{
    QByteArray ai; // two to four digits
    QByteArray value; // characters of the GS1 set only
    // Whether the AI's first two digits fix the element's length, so that the next AI needs
    // no FNC1 in front of it.
    bool predefinedLength = false;
};

/** An element string as parsed from its bracket form: its elements, or what is wrong with it. */
struct ElementString
{
    std::vector<Element> elements;
    /** One line naming the AI and what is wrong; empty for a valid string. */
    QString problem;

    bool isValid() const { return problem.isEmpty() && !elements.empty(); }
    /**
     * Every AI and its data one after another, with Separator after each element that is not
     * last and whose length is not predefined; FNC1 in first position is the encoder's to add.
     * Empty when the string is not valid.
     */
    QByteArray data() const;
    /** The bracket form, as printed under a GS1-128 symbol; empty when not valid. */
    QString bracketForm() const;
};

/** Parses and checks @p text, an element string in the bracket form. */
ElementString parse(const QString &text);

/**
 * What a barcode in GS1 mode hands to its encoder: data() of its text (a byte array read as
 * Latin-1), or a null byte array when that is not a valid element string.
 */
QByteArray encoderData(const AbstractBarcode &barcode);

/** The human-readable text of a GS1 barcode: the bracket form, or empty when not valid. */
QString humanReadableText(const AbstractBarcode &barcode);

} // namespace Gs1
} // namespace Zolvar

#endif
