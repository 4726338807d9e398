/*
 * The host's per-plug-in state and its own Handles.
 */
#include "plugin_state.h"

#include <cstring>

namespace umbrix {

void PluginState::setParameters(std::span<const uint8_t> bytes)
{
    // The Handle points at `master` inside a heap object, so its address stays fixed when own_
    // takes ownership. own_ is replaced only after `parameters` points at the new handle, which
    // frees any earlier host handle.
    auto handle = std::make_unique<HostHandle>();
    handle->data.assign(bytes.begin(), bytes.end());
    handle->master.data = handle->data.data();
    std::memcpy(handle->master.tag, "OTOF", 4);
    parameters = &handle->master;
    own_ = std::move(handle);
}

std::vector<uint8_t> handleBytes(Handle handle, size_t count)
{
    if (!handle || !handle->data)
        return {};
    // Reads count bytes without knowing the data's size, so the caller must give a count within
    // the data.
    const auto *data = static_cast<const uint8_t *>(handle->data);
    return std::vector<uint8_t>(data, data + count);
}

}  // namespace umbrix
