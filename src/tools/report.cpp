#include "report_p.h"

#include "printable_p.h"

#include <QLoggingCategory>
#include <QTextStream>

using namespace ZolvarTools;

Reporter::Reporter(QTextStream &stream, const QString &prefix)
    : m_stream(stream)
    , m_prefix(prefix)
{ }

int Reporter::fail(int status, const QString &message) const
{
    m_stream << m_prefix << printable(message) << QLatin1Char('\n');
    m_stream.flush();
    return status;
}

void ZolvarTools::quietLibraryLogs()
{
    // Rules set here yield to those of the environment.
    QLoggingCategory::setFilterRules(QStringLiteral("ovx.zolvar*=false\ndefault.warning=false"));
}
