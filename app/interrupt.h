/*
 * Ctrl-C while a filter runs: instead of ending the program, SIGINT sets a
 * flag that the host's abortProc answers, so the filter stops at its next
 * check and cleans up. The previous handler comes back when the guard goes.
 *
 *   InterruptGuard()  -- SIGINT -->  requested() true  -- ~InterruptGuard() --> old handler
 */
#ifndef UMBRIX_APP_INTERRUPT_H
#define UMBRIX_APP_INTERRUPT_H

#include <csignal>

namespace umbrix {

class InterruptGuard {
public:
    InterruptGuard();  // clears the flag and catches SIGINT
    ~InterruptGuard();  // puts back the handler found at construction
    InterruptGuard(const InterruptGuard &) = delete;
    InterruptGuard &operator=(const InterruptGuard &) = delete;

    // True once SIGINT came while this guard was in place.
    static bool requested();

private:
    struct sigaction previous_;
    bool installed_ = false;
};

}  // namespace umbrix

#endif
