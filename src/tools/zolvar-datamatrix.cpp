// Writes a Data Matrix image of a text given as arguments or on standard input.
#include "commandline_p.h"
#include "datamatrixtool_p.h"
#include "report_p.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    ZolvarTools::quietLibraryLogs();
    QTextStream input(stdin);
    QTextStream output(stdout);
    return ZolvarTools::runDataMatrixTool(ZolvarTools::argumentBytes(argc, argv), input, output);
}
