/*
 * The --verbose trace.
 */
#include "trace.h"

#include <cstdarg>

namespace umbrix {

void Trace::line(const char *format, ...) const
{
    if (!sink_)
        return;
    std::va_list args;
    va_start(args, format);
    std::fputs("umbrix: ", sink_);
    std::vfprintf(sink_, format, args);
    std::fputc('\n', sink_);
    va_end(args);
    // Flushing after every line makes each one appear at once even when the sink is buffered.
    std::fflush(sink_);
}

}  // namespace umbrix
