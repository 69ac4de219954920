#ifndef ZOLVAR_DATAMATRIXTOOL_P_H
#define ZOLVAR_DATAMATRIXTOOL_P_H

#include <QByteArray>
#include <QList>

class QTextStream;

namespace ZolvarTools {

/**
 * The whole of zolvar-datamatrix after its application object exists: parses @p arguments (the
 * command line without the program name, as its bytes), reads @p input only when no data words
 * are given, writes the image file, and reports a failure as one line on @p output. Returns the
 * exit status. It never ends the process, so that it can be run in process (tests, fuzzing).
 */
int runDataMatrixTool(const QList<QByteArray> &arguments, QTextStream &input, QTextStream &output);

} // namespace ZolvarTools

#endif
