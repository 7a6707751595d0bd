#pragma once
// A whole file mapped into memory for reading, as the handheld maps a data
// file instead of copying it: the pages are the system's file cache, so
// only those a program actually reads take room in it, and a page it has
// finished with can be given back (release) and is read again from the file
// if it is needed later.
//
// The view is private: makeWritable() lets the program change its view
// (each page it writes becomes its own copy; release() then no longer
// applies) and the file itself never changes. A file that another program
// rewrites in place while it is mapped may show through in pages not yet
// written; the data files mapped here are replaced only by renaming a new
// file over them, which leaves a mapped view on the old file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace lexaro::platform {

class FileView {
public:
    // Maps the file; nullptr and the system's errno in *error when it
    // cannot be opened or mapped. An empty file gives an empty view.
    static std::unique_ptr<FileView> open(const std::filesystem::path& path, int* error);
    ~FileView();
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    std::span<const uint8_t> bytes() const { return {data_, size_}; }
    size_t size() const { return size_; }

    // Gives back the whole pages inside [offset, offset + length) that the
    // program has not written; reading them later reads the file again.
    void release(size_t offset, size_t length);
    // Tells the system that reads from now on jump around (lookups): it then
    // brings in only the pages read, not their neighbours as well.
    void expectRandomAccess();
    // Makes the view writable (copy on write); false when the system refuses.
    bool makeWritable();
    std::span<uint8_t> writableBytes() { return {writable_ ? data_ : nullptr, writable_ ? size_ : 0}; }

private:
    FileView() = default;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool writable_ = false;
};

}  // namespace lexaro::platform
