/*
 * A table of objects named by 16-bit handles, as the 16-bit platform hands
 * them out. Each kind of object (global blocks, modules, tasks, windows, GDI
 * objects, ...) keeps its own table; a handle is only meaningful to the table
 * that issued it. Handle 0 is never issued. Freed handles are reused only
 * after every other value has been tried, so a stale handle is unlikely to
 * name a new object soon after. A table may start its handles higher than 1
 * (module handles start at 32, since smaller values are error codes).
 */
#pragma once

#include <cstdint>
#include <map>
#include <utility>

namespace platform {

template <class T>
class HandleTable {
public:
    explicit HandleTable(uint16_t first = 1) : first_(first ? first : 1), next_(static_cast<uint16_t>(first_ - 1)) {}

    // Answers the new handle, or 0 when every value from the first on is in use.
    uint16_t Add(T value)
    {
        if (objects_.size() >= 0x10000u - first_)
            return 0;
        for (;;) {
            next_ = static_cast<uint16_t>(next_ + 1);
            if (next_ < first_)
                next_ = first_;
            if (objects_.find(next_) == objects_.end())
                break;
        }
        objects_.emplace(next_, std::move(value));
        return next_;
    }

    // The object behind a handle, or null for 0 and for handles not issued.
    T* Get(uint16_t handle)
    {
        auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : &it->second;
    }

    bool Remove(uint16_t handle) { return objects_.erase(handle) != 0; }
    size_t Count() const { return objects_.size(); }
    void Clear() { objects_.clear(); }

    // Walk in handle order; the callback must not add or remove entries.
    template <class F>
    void ForEach(F&& visit)
    {
        for (auto& [handle, object] : objects_)
            visit(handle, object);
    }

private:
    std::map<uint16_t, T> objects_;
    uint16_t first_;
    uint16_t next_;
};

}  // namespace platform
