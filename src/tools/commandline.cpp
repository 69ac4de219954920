/*
 * Splits a program's arguments into options, data words and problems, in one pass from left to
 * right. Two styles are handled in parse() itself, which returns at the first problem; the
 * compacted style goes through parseCompacted(), which hands one-dash arguments to parseCluster()
 * and carries on after problems. The index of the current argument is shared by pointer with the
 * helpers, because an option may use up the following argument as its value. Problems are recorded
 * through addProblem() in every style.
 */
#include "commandline_p.h"

#include "printable_p.h"

#include <algorithm>

using namespace ZolvarTools;

namespace {

// The name must include its dashes, as the declarations do. The result points into the
// declarations, so it holds only while that list lives unchanged; null means no such option.
const OptionDeclaration *findOption(const QVector<OptionDeclaration> &declarations,
                                    const QByteArray &name)
{
    for (const OptionDeclaration &declaration : declarations) {
        if (declaration.names.contains(name)) {
            return &declaration;
        }
    }
    return nullptr;
}

// An option by its name without dashes, whichever dashes it is given with.
const OptionDeclaration *findBareOption(const QVector<OptionDeclaration> &declarations,
                                        const QByteArray &name)
{
    // The two-dash spelling wins when both are declared. For "j" with only "-j" declared, "--j"
    // finds nothing and "-j" is then found.
    const OptionDeclaration *declaration = findOption(declarations, "--" + name);
    return declaration ? declaration : findOption(declarations, '-' + name);
}

QByteArray withoutDashes(const QByteArray &name)
{
    // At most two dashes go: "--size" gives "size", "-s" gives "s", and "---x" gives "-x".
    return name.mid(name.startsWith("--") ? 2 : name.startsWith('-') ? 1 : 0);
}

void addProblem(CommandLine *line, CommandLine::Error error, const QByteArray &argument,
                const QByteArray &name)
{
    // The summary fields are set before the append, while an empty list still marks the first
    // problem. Later problems leave them alone, so the error is NoError exactly when the list is
    // empty.
    if (line->problems.isEmpty()) {
        line->error = error;
        line->errorArgument = argument;
    }
    line->problems.append({error, argument, name});
}

// The value of @p declaration, found last in @p argument (the one at @p i): after the argument's
// first
// "=", else the next argument.
void takeValue(const OptionDeclaration &declaration, const QByteArray &name,
               const QList<QByteArray> &arguments, int *i, CommandLine *line)
{
    const QByteArray &argument = arguments.at(*i);
    const int equals = argument.indexOf('=');
    if (!declaration.takesValue) {
        if (equals >= 0) {
            addProblem(line, CommandLine::UnexpectedValue, argument.left(equals),
                       withoutDashes(name));
        } else {
            line->options.append({declaration.id, name, QByteArray()});
        }
        return;
    }
    if (equals >= 0) {
        // Only the first "=" separates, so "--name=a=b" has the value "a=b", and "--name=" has an
        // empty value rather than a missing one.
        line->options.append({declaration.id, name, argument.mid(equals + 1)});
    } else if (*i + 1 < arguments.size()) {
        // Moving the caller's index keeps its loop from reading the value again as an argument.
        // The value is taken whatever it looks like, even if it begins with a dash.
        line->options.append({declaration.id, name, arguments.at(++*i)});
    } else {
        addProblem(line, CommandLine::MissingValue, argument, withoutDashes(name));
    }
}

// One dash and letters: options, until one that takes a value takes the rest.
void parseCluster(const QVector<OptionDeclaration> &declarations,
                  const QList<QByteArray> &arguments, int *i, CommandLine *line)
{
    const QByteArray &argument = arguments.at(*i);
    const OptionDeclaration *last = nullptr;
    QByteArray lastName;
    // With a flag h and an option j that takes a value, "-hj4" records h, then j with "4". "-hj"
    // followed by "4" records h, leaves the loop at j and lets takeValue() fetch the next
    // argument.
    int at = 1;
    while (at < argument.size()) {
        // A letter is a whole character; a byte that is no UTF-8 stands alone.
        const int length = std::max(1, utf8SequenceLength(argument, at));
        const QByteArray letter = argument.mid(at, length);
        const int next = at + length;
        last = findBareOption(declarations, letter);
        lastName = '-' + letter;
        if (!last) {
            addProblem(line, CommandLine::UnknownOption, lastName, letter);
            // An unknown letter does not end the cluster: in "-xh" x becomes a problem and h is
            // still recorded.
            at = next;
            continue;
        }
        if (last->takesValue) {
            if (next < argument.size()) {
                // One "=" directly after the letter is a separator and not part of the value, so
                // "-j4" and "-j=4" both give "4".
                const int start = argument.at(next) == '=' ? next + 1 : next;
                line->options.append({last->id, lastName, argument.mid(start)});
                return;
            }
            break;
        }
        if (next == argument.size() || argument.at(next) == '=') {
            break; // the last letter: "=value" after it, or anywhere before, is refused
        }
        line->options.append({last->id, lastName, QByteArray()});
        at = next;
    }
    // Set only when the loop was left by a break, with an option still to be recorded. If the
    // final letter was unknown, this is null and its problem has already been noted.
    if (last) {
        takeValue(*last, lastName, arguments, i, line);
    }
}

void parseCompacted(const QVector<OptionDeclaration> &declarations,
                    const QList<QByteArray> &arguments, CommandLine *line)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QByteArray &argument = arguments.at(i);
        if (argument == "--") {
            // Everything after "--" is data, even arguments that begin with a dash; the "--"
            // itself is dropped.
            line->words += arguments.mid(i + 1);
            return;
        }
        if (!argument.startsWith('-') || argument == "-") {
            line->words.append(argument);
            continue;
        }
        // Reached only with at least one character after the dash, since a lone "-" was taken as a
        // word above.
        if (!argument.startsWith("--")) {
            parseCluster(declarations, arguments, &i, line);
            continue;
        }
        const int equals = argument.indexOf('=');
        const QByteArray given = equals < 0 ? argument : argument.left(equals);
        const QByteArray name = given.mid(2);
        const OptionDeclaration *declaration = findBareOption(declarations, name);
        if (!declaration) {
            addProblem(line, CommandLine::UnknownOption, given, name);
            continue;
        }
        takeValue(*declaration, given, arguments, &i, line);
    }
}

} // namespace

CommandLine CommandLine::parse(const QVector<OptionDeclaration> &declarations,
                               const QList<QByteArray> &arguments, Style style)
{
    CommandLine line;
    if (style == Compacted) {
        parseCompacted(declarations, arguments, &line);
        return line;
    }
    // Returns a copy of the line as it stands, so the options and words met before the problem
    // stay in the result.
    const auto fail = [&line](Error error, const QByteArray &argument) {
        addProblem(&line, error, argument, withoutDashes(argument));
        return line;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QByteArray &argument = arguments.at(i);
        if (argument == "--") {
            line.words += arguments.mid(i + 1);
            break;
        }
        // With OptionsFirst a lone "-" is not a word but is looked up as an option name.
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
        // Only long options in the Anywhere style are split. With OptionsFirst "--size=5" is
        // looked up whole, so it is unknown unless declared that way.
        if (style == Anywhere && argument.startsWith("--") && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
            valueAttached = true;
        }
        const OptionDeclaration *declaration = findOption(declarations, name);
        if (!declaration) {
            return fail(UnknownOption, name);
        }
        if (declaration->takesValue && !valueAttached) {
            if (i + 1 >= arguments.size()) {
                return fail(MissingValue, name);
            }
            // Steps over the value, so that the loop does not take it for an option or a word.
            value = arguments.at(++i);
        } else if (!declaration->takesValue && valueAttached) {
            return fail(UnexpectedValue, name);
        }
        line.options.append(Option {declaration->id, name, value});
    }
    return line;
}

QList<QByteArray> ZolvarTools::argumentBytes(int argc, const char *const *argv)
{
    QList<QByteArray> arguments;
    // Starts at 1 to leave out the program's name. Each argument is copied, so the list does not
    // depend on argv afterwards.
    for (int i = 1; i < argc; ++i) {
        arguments.append(QByteArray(argv[i]));
    }
    return arguments;
}
