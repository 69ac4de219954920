/*
 * Defines the category that logging_p.h declares, once for all its includers.
 */
#include "logging_p.h"

namespace Zolvar {
Q_LOGGING_CATEGORY(Log, "ovx.zolvar", QtInfoMsg)
}
