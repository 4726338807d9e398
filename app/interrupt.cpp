/*
 * Catching Ctrl-C during a filter run.
 */
#include "interrupt.h"

namespace umbrix {
namespace {

// Shared by the handler and requested(). A volatile sig_atomic_t is the type a signal handler may
// safely set.
volatile std::sig_atomic_t interruptSeen = 0;

void onInterrupt(int) { interruptSeen = 1; }

}  // namespace

InterruptGuard::InterruptGuard()
{
    interruptSeen = 0;
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // installed_ stays false when sigaction fails, so the destructor never restores a previous_
    // that was never filled.
    installed_ = sigaction(SIGINT, &action, &previous_) == 0;
}

InterruptGuard::~InterruptGuard()
{
    if (installed_)
        sigaction(SIGINT, &previous_, nullptr);
}

bool InterruptGuard::requested() { return interruptSeen != 0; }

}  // namespace umbrix
