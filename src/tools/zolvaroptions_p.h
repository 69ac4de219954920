#ifndef ZOLVAR_ZOLVAROPTIONS_P_H
#define ZOLVAR_ZOLVAROPTIONS_P_H

#include "printable_p.h"

#include <zolvar.h>

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace ZolvarTools {

/** What the output file holds. */
enum class OutputKind {
    Raster, // through Qt's image writer, in the format named by Options::format
    Svg,
    Pdf,
    Text, // Unicode half blocks for a terminal
};

struct Options
{
    enum Action {
        Encode,
        ShowHelp,
        ShowVersion,
        ListTypes,
    };

    Action action = Encode;
    Zolvar::BarcodeType type = Zolvar::QRCode;
    QString typeName = QStringLiteral("qrcode");
    QString output; // empty or "-": standard output
    OutputKind kind = OutputKind::Text;
    QByteArray format = "txt"; // lower case: a raster format of Qt's writer, "svg", "pdf" or "txt"
    bool formatByDefault = false; // txt to standard output: neither --format nor --output given
    int scale = 0; // pixels per module; 0 when not given
    QSize size; // invalid when not given
    double moduleSize = 0; // millimetres; 0 when not given
    int dpi = 0; // 0 when not given
    int margin = 0; // modules of background added on every side
    int height = 0; // bar height of a linear code in modules; 0 when not given
    QColor foreground = Qt::black;
    QColor background = Qt::white;
    QString input; // --input: a file, or "-" for standard input; empty when not given
    QString batch; // --batch: a file of lines, or "-"; empty when not given
    bool binary = false;
    bool lossy = false; // encode data that the symbology changes
    // --ecc, --symbol-size, --gs1 and the rest, as every barcode of the run gets them.
    Zolvar::BarcodeOptions barcodeOptions;
    QList<QByteArray> text; // the words as given, joined with spaces
};

struct ParseResult
{
    Options options;
    QString error; // one line naming the cause and the cure; empty when parsing succeeded
};

/**
 * Parses the command line after the program's name, as the bytes it is. Never exits, prints or
 * reads anything; a usage error comes back in ParseResult::error. Needs an application object for
 * the image formats of Qt's writer.
 */
ParseResult parseArguments(const QList<QByteArray> &arguments);
/** The same for arguments given as text, in UTF-8. */
ParseResult parseArguments(const QStringList &arguments);

/** The symbology names of --type, in the order of --list-types. */
QStringList typeNames();

/** The text of --help. */
QString helpText();

} // namespace ZolvarTools

#endif
