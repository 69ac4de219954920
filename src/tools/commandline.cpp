#include "commandline_p.h"

using namespace ZolvarTools;

namespace {

const OptionSpec *findOption(const QVector<OptionSpec> &specs, const QByteArray &name)
{
    for (const OptionSpec &spec : specs) {
        if (spec.names.contains(name)) {
            return &spec;
        }
    }
    return nullptr;
}

} // namespace

CommandLine CommandLine::parse(const QVector<OptionSpec> &specs, const QList<QByteArray> &arguments,
                               Style style)
{
    CommandLine line;
    const auto fail = [&line](Error error, const QByteArray &argument) {
        line.error = error;
        line.errorArgument = argument;
        return line;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QByteArray &argument = arguments.at(i);
        if (argument == "--") {
            line.words += arguments.mid(i + 1);
            break;
        }
        if (!argument.startsWith('-') || (style == Anywhere && argument == "-")) {
            if (style == OptionsFirst) {
                line.words += arguments.mid(i);
                break;
            }
            line.words.append(argument);
            continue;
        }

        QByteArray name = argument;
        QByteArray value;
        bool valueAttached = false;
        const int equals = argument.indexOf('=');
        if (style == Anywhere && argument.startsWith("--") && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
            valueAttached = true;
        }
        const OptionSpec *spec = findOption(specs, name);
        if (!spec) {
            return fail(UnknownOption, name);
        }
        if (spec->takesValue && !valueAttached) {
            if (i + 1 >= arguments.size()) {
                return fail(MissingValue, name);
            }
            value = arguments.at(++i);
        } else if (!spec->takesValue && valueAttached) {
            return fail(UnexpectedValue, name);
        }
        line.options.append(Option {spec->id, name, value});
    }
    return line;
}

QList<QByteArray> ZolvarTools::argumentBytes(int argc, const char *const *argv)
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QByteArray(argv[i]));
    }
    return arguments;
}
