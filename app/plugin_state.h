/*
 * What the host keeps for one plug-in from run to run: the data slot the
 * filter hands back on every call (the filter keeps its per-call block
 * there) and the `parameters` Handle with its settings. Both outlive the
 * module itself, which the host releases after every run.
 *
 * `parameters` may be a Handle the filter made (the host does not own it and
 * never frees it: it cannot know the filter's allocator) or one the host made
 * with setParameters (owned here, freed when replaced or with the state).
 */
#ifndef UMBRIX_APP_PLUGIN_STATE_H
#define UMBRIX_APP_PLUGIN_STATE_H

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "filter_record.h"

namespace umbrix {

class PluginState {
public:
    intptr_t dataSlot = 0;
    Handle parameters = nullptr;

    // Makes a host Handle holding `bytes` (as "Last Filter" would find the
    // settings of a previous run) and makes it the parameters.
    void setParameters(std::span<const uint8_t> bytes);

private:
    struct HostHandle {
        MasterRecord master{};
        std::vector<uint8_t> data;
    };
    std::unique_ptr<HostHandle> own_;
};

// The first `count` bytes of a Handle's data; empty for a null Handle.
std::vector<uint8_t> handleBytes(Handle handle, size_t count);

}  // namespace umbrix

#endif
