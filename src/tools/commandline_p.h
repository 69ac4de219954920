#ifndef ZOLVAR_COMMANDLINE_P_H
#define ZOLVAR_COMMANDLINE_P_H

#include <QByteArray>
#include <QList>
#include <QVector>

namespace ZolvarTools {

/** One option of a program: its names (such as "--size" and "-s") and whether it takes a value. */
struct OptionSpec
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

    QVector<Option> options; // in the order given
    QList<QByteArray> words;
    Error error = NoError;
    QByteArray errorArgument; // the argument or option name that the error is about

    static CommandLine parse(const QVector<OptionSpec> &specs, const QList<QByteArray> &arguments,
                             Style style);
};

/** The command-line arguments after the program's name, as the bytes they are. */
QList<QByteArray> argumentBytes(int argc, const char *const *argv);

} // namespace ZolvarTools

#endif
