/*
 * The --verbose trace: one line per event on a stream, or nothing at all.
 *
 * When off, `line` returns before it formats anything; callers that would
 * build an expensive argument test `on()` first.
 */
#ifndef UMBRIX_APP_TRACE_H
#define UMBRIX_APP_TRACE_H

#include <cstdio>

namespace umbrix {

class Trace {
public:
    Trace() = default;
    explicit Trace(std::FILE *sink) : sink_(sink) {}

    bool on() const { return sink_ != nullptr; }
    // Writes "umbrix: " and the printf-formatted text, then a new line.
    void line(const char *format, ...) const __attribute__((format(printf, 2, 3)));

private:
    std::FILE *sink_ = nullptr;
};

}  // namespace umbrix

#endif
