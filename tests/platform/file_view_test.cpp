// Files mapped for reading: the bytes are the file's, pages given back are
// read again from the file, a writable view changes only itself, and files
// that cannot be mapped say why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "platform/file_view.h"
#include "tests/support/device_fixture.h"

namespace lexaro::platform {
namespace {

namespace fs = std::filesystem;

fs::path writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path path = test::testDeviceRoot() / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<uint8_t> pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 131) ^ (i >> 12));
    return bytes;
}

TEST(FileView, ShowsTheFileAndReadsReleasedPagesAgain) {
    const auto bytes = pattern(300000);  // many pages, the last one partly used
    const fs::path path = writeFile("view.bin", bytes);
    int error = 0;
    auto view = FileView::open(path, &error);
    ASSERT_TRUE(view) << error;
    ASSERT_EQ(view->size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), view->bytes().begin()));
    view->release(5000, 100000);
    view->release(0, view->size());
    view->expectRandomAccess();
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), view->bytes().begin()));
}

TEST(FileView, AWritableViewChangesOnlyItself) {
    const auto bytes = pattern(20000);
    const fs::path path = writeFile("private.bin", bytes);
    int error = 0;
    auto view = FileView::open(path, &error);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->writableBytes().empty());
    ASSERT_TRUE(view->makeWritable());
    ASSERT_EQ(view->writableBytes().size(), bytes.size());
    view->writableBytes()[10] ^= 0xFF;
    view->writableBytes()[19999] ^= 0xFF;
    // Released pages keep what was written: the view holds its own copies.
    view->release(0, view->size());
    EXPECT_EQ(view->bytes()[10], static_cast<uint8_t>(bytes[10] ^ 0xFF));
    EXPECT_EQ(view->bytes()[19999], static_cast<uint8_t>(bytes[19999] ^ 0xFF));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
}

TEST(FileView, EmptyMissingAndDirectory) {
    int error = 0;
    auto empty = FileView::open(writeFile("empty.bin", {}), &error);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 0u);
    EXPECT_TRUE(empty->bytes().empty());
    empty->release(0, 10);

    EXPECT_FALSE(FileView::open(test::testDeviceRoot() / "missing.bin", &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(FileView::open(test::testDeviceRoot(), &error));
    EXPECT_EQ(error, EISDIR);
}

TEST(FileView, AFifoInPlaceOfAFileDoesNotWaitForAWriter) {
    // Opening a FIFO for reading waits for a writer: a data file replaced
    // by one must fail at once, not hang the program that loads it.
    const fs::path path = test::testDeviceRoot() / "fifo.bin";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto empty = std::make_shared<std::atomic<bool>>(false);
    std::thread opener([path, finished, empty] {
        int error = 0;
        auto view = FileView::open(path, &error);
        empty->store(!view || view->size() == 0);
        finished->store(true);
    });
    if (!test::waitUntil([&] { return finished->load(); }, std::chrono::seconds(10))) {
        // Let the opener go on its way by opening the other end.
        const int writer = ::open(path.c_str(), O_WRONLY);
        opener.join();
        if (writer >= 0) ::close(writer);
        FAIL() << "opening a FIFO waited for a writer";
    }
    opener.join();
    EXPECT_TRUE(empty->load());
}

}  // namespace
}  // namespace lexaro::platform
