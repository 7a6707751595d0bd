#include "phrasebook/data/binary_io.h"

#include <sys/stat.h>
#include <unistd.h>

namespace lexaro::phrasebook {

bool BoundedFile::open(const std::filesystem::path& path) {
    close();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    struct stat st {};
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

}  // namespace lexaro::phrasebook

namespace lexaro::phrasebook {

bool writeFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path temp = path;
    temp += ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    // On disk before the rename: else a power loss could leave the new name
    // on an empty file instead of the old one.
    ok = ok && ::fsync(::fileno(f)) == 0;
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace lexaro::phrasebook
