/*
 * Implements BoundedFile over a stdio stream: open accepts only regular files and records their
 * size, and readAt checks that size before every seek. writeFileAtomically passes a byte vector on
 * to the platform helper.
 */
#include "phrasebook/data/binary_io.h"

#include <sys/stat.h>

#include "platform/whole_file.h"

namespace lexaro::phrasebook {

bool BoundedFile::open(const std::filesystem::path& path) {
    close();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    struct stat st {};
    // Directories and devices are refused, so the recorded size is a real file length.
    if (::fstat(::fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return false;
    }
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

void BoundedFile::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
}

bool BoundedFile::readAt(uint64_t offset, void* out, size_t count) {
    if (!file_ || !contains(offset, count)) return false;
    if (count == 0) return true;
    if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, count, file_) == count;
}

bool writeFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    return platform::writeFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace lexaro::phrasebook
