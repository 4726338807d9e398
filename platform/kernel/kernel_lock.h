/*
 * One lock over the kernel side's tables (memory blocks, files, modules,
 * profiles). Tasks take turns under the scheduler's baton, but the display
 * back-end and the host may call in from threads of their own, so the tables
 * are guarded all the same. It is never held while a module's code runs.
 */
#pragma once

#include <mutex>

namespace platform {

std::recursive_mutex& KernelLock();

}  // namespace platform
