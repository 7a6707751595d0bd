// Whole files: what is written atomically reads back byte for byte at any
// size, a failed write leaves the old target and no temporary file, and a
// file that cannot be read says why instead of passing for an empty one.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/whole_file.h"
#include "tests/support/device_fixture.h"

namespace lexaro::platform {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

TEST(WholeFile, WrittenBytesReadBackAtEverySize) {
    const fs::path folder = test::testDeviceRoot() / "whole";
    fs::create_directories(folder);
    // Empty, one byte, and more than one read buffer with every byte value.
    for (size_t size : {size_t{0}, size_t{1}, size_t{200003}}) {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
        const fs::path path = folder / ("file-" + std::to_string(size));
        ASSERT_TRUE(writeFileAtomically(path, bytes.data(), bytes.size())) << size;
        std::string why;
        auto back = readWholeFileBytes(path, &why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(*back, bytes) << size;
        auto text = readWholeFile(path);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->size(), size);
    }
    EXPECT_EQ(namesIn(folder).size(), 3u) << "no temporary file stays behind";
}

TEST(WholeFile, UnreadableFilesSayWhy) {
    const fs::path folder = test::testDeviceRoot() / "unreadable";
    fs::create_directories(folder / "a-folder");
    struct Case {
        fs::path path;
        std::string reason;
    };
    for (const Case& c : {Case{folder / "missing.txt", "it cannot be opened (No such file or directory)"},
                          Case{folder / "a-folder", "it is a folder"}}) {
        std::string why;
        EXPECT_FALSE(readWholeFile(c.path, &why)) << c.path;
        EXPECT_EQ(why, c.reason);
        EXPECT_FALSE(readWholeFileBytes(c.path));
    }
}

TEST(WholeFile, FailedWriteKeepsTheTargetAndLeavesNoTemporaryFile) {
    const fs::path folder = test::testDeviceRoot() / "failing";
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directories(folder / "target" / "inside");
    const std::string text = "new content";
    errno = 0;
    EXPECT_FALSE(writeFileAtomically(folder / "target", text.data(), text.size()));
    EXPECT_NE(errno, 0) << "errno says why";
    EXPECT_TRUE(fs::is_directory(folder / "target" / "inside"));
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"target"});

    errno = 0;
    EXPECT_FALSE(writeFileAtomically(folder / "no-such-folder" / "file", text.data(), text.size()));
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace lexaro::platform
