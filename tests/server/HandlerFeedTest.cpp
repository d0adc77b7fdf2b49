// The handler fuzzer's seeds and the inputs it once found, replayed through the game's host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../fuzz/HandlerFeed.h"

namespace bg {
namespace {

TEST(HandlerFeedTest, FuzzerFindingsStayFixed) {
    const std::filesystem::path folder = std::filesystem::path(BLASTGRID_TEST_DATA) / "server" / "fuzz";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        handler_feed::FeedHost(bytes);
        ++files;
    }
    EXPECT_GT(files, 0u);
}

}  // namespace
}  // namespace bg
