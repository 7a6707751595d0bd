#pragma once
// Named shared memory areas, scoped to the device root: two programs of one
// device that open the same name see the same bytes; programs of another
// device root never do. Like the handheld's file mappings, an area lives
// while anyone holds it open and starts zeroed when it is created afresh.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace lexaro::platform {

class SharedArea {
public:
    // Creates the area or opens the existing one; nullptr when the system
    // refuses. `created` tells whether this call made it.
    static std::unique_ptr<SharedArea> openOrCreate(std::string_view name, size_t size,
                                                    bool* created = nullptr);
    ~SharedArea();
    SharedArea(const SharedArea&) = delete;
    SharedArea& operator=(const SharedArea&) = delete;

    uint8_t* data() { return static_cast<uint8_t*>(view_); }
    const uint8_t* data() const { return static_cast<const uint8_t*>(view_); }
    size_t size() const { return size_; }
    // Makes writes in [offset, offset + length) visible; true on success.
    bool flush(size_t offset, size_t length);

    // The POSIX object name behind a device-scoped area name.
    static std::string systemName(std::string_view name);

private:
    SharedArea() = default;
    // Unmaps and leaves the users file (removing the area when this was the
    // last user); the caller holds the guard.
    void closeGuarded();
    std::string systemName_;
    // The area's guard in the root it was opened in (the process may since
    // point at another root, or that root may be gone).
    std::filesystem::path guardPath_;
    void* view_ = nullptr;
    size_t size_ = 0;
    int usersFd_ = -1;
};

}  // namespace lexaro::platform
