#include "backendlog_p.h"

#ifdef ZOLVAR_SCAN_AVUTIL
extern "C" {
#include <libavutil/log.h>
}
#endif

void ZolvarTools::silenceMediaBackendLog()
{
#ifdef ZOLVAR_SCAN_AVUTIL
    // FFmpeg's level is global to the process, so the backend's copy of the library takes it too.
    av_log_set_level(AV_LOG_QUIET);
#endif
}
