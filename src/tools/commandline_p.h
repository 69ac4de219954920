#ifndef ZOLVAR_COMMANDLINE_P_H
#define ZOLVAR_COMMANDLINE_P_H

#include <QByteArray>
#include <QList>
#include <QVector>

namespace ZolvarTools {

/** One option of a program: its names (such as "--size" and "-s") and whether it takes a value. */
struct OptionDeclaration
{
    int id; // the program's own number for the option
    QList<QByteArray> names;
    bool takesValue;
};

/**
 * A command line split into options and data words, as the bytes that the program was given:
 * a word or a value is never decoded here, so that a program can take it as bytes, as a file
 * name or as text. Option names are matched exactly and case-sensitively; "--" ends the options.
 */
struct CommandLine
{
    enum Style {
        OptionsFirst, // options end at the first data word, and a value is the next argument
        Anywhere, // options may follow data words, and a long option takes --name=value too
        // As Anywhere, and as Qt's QCommandLineParser reads a line with compacted short options:
        // one dash begins a cluster of one-letter options (-hj), the first that takes a value
        // taking the rest as it (-j4, -j=4); a one-letter name is also that option after two
        // dashes (--j 4); the whole line is read, and every problem is kept.
        Compacted,
    };
    enum Error {
        NoError,
        UnknownOption, // an argument that begins with "-" and is no option
        MissingValue, // an option that takes a value is the last argument
        UnexpectedValue, // --flag=value
    };
    struct Option
    {
        int id;
        QByteArray name; // as given, without "=value"
        QByteArray value;
    };
    struct Problem
    {
        Error error;
        // What the problem is about: for UnknownOption and UnexpectedValue the option as given,
        // without "=value" (in a cluster, the argument up to its "="; an unknown letter alone,
        // as "-x"); for MissingValue the whole argument.
        QByteArray argument;
        QByteArray name; // the option's name without its dashes ("x", "bogus")
    };

    QVector<Option> options; // in the order given
    QList<QByteArray> words;
    Error error = NoError; // the first problem's
    QByteArray errorArgument; // the argument or option name that the error is about
    // In the order met: OptionsFirst and Anywhere stop at the first, Compacted reads on.
    QVector<Problem> problems;

    static CommandLine parse(const QVector<OptionDeclaration> &declarations,
                             const QList<QByteArray> &arguments, Style style);
};

/** The command-line arguments after the program's name, as the bytes they are. */
QList<QByteArray> argumentBytes(int argc, const char *const *argv);

} // namespace ZolvarTools

#endif
