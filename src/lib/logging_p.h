#ifndef ZOLVAR_LOGGING_P_H
#define ZOLVAR_LOGGING_P_H

#include <QLoggingCategory>

namespace Zolvar {
// "ovx.zolvar", enabled from info upward; debug traces need a logging rule to show.
Q_DECLARE_LOGGING_CATEGORY(Log)
} // namespace Zolvar

#endif
