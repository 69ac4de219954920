// Writes a Data Matrix image of a text given as arguments or on standard input.
#include "datamatrixtool_p.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    QTextStream input(stdin);
    QTextStream output(stdout);
    return Zolvar::runDataMatrixTool(arguments, input, output);
}
