#include "report_p.h"

#include "printable_p.h"
#include "standardstreams_p.h"

#include <QLoggingCategory>
#include <QTextStream>

using namespace ZolvarTools;

Reporter::Reporter(QTextStream &stream, const QString &prefix)
    : m_stream(&stream)
    , m_prefix(prefix)
{ }

Reporter::Reporter(const QString &prefix)
    : m_stream(nullptr)
    , m_prefix(prefix)
{ }

int Reporter::fail(int status, const QString &message) const
{
    const QString line = m_prefix + printable(message) + QLatin1Char('\n');
    if (m_stream) {
        *m_stream << line;
        m_stream->flush();
    } else {
        // One write, so that lines from several threads never mix.
        writeStandardError(line.toUtf8());
    }
    return status;
}

void ZolvarTools::quietLibraryLogs()
{
    // Rules set here yield to those of the environment.
    QLoggingCategory::setFilterRules(QStringLiteral("ovx.zolvar*=false\ndefault.warning=false"));
}
