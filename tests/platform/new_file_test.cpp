// New files of the program's own: what stood under the name goes, the bytes written arrive.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>

#include "platform/new_file.h"
#include "support/temp_dir.h"

namespace vyk {

namespace {
std::vector<std::uint8_t> bytes_of(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}
}  // namespace

// Writes of every size around the buffer's, over a longer file left under the same name.
TEST(NewFile, ReplacesWhatStoodUnderItsNameAndHoldsEveryByteWritten) {
    TempDir dir;
    const auto path = dir / "page_0.png";
    std::ofstream(path, std::ios::binary) << std::string(40000, 'x');
    std::vector<std::uint8_t> all(3 + 8190 + 8192 + 10000 + 1);
    std::iota(all.begin(), all.end(), std::uint8_t(0));

    auto made = platform::NewFile::create(path);
    ASSERT_TRUE(std::holds_alternative<platform::NewFile>(made));
    auto& file = std::get<platform::NewFile>(made);
    std::span<const std::uint8_t> rest = all;
    for (std::size_t size : {3, 8190, 8192, 10000, 1}) {
        EXPECT_FALSE(file.write(rest.first(size)));
        rest = rest.subspan(size);
    }
    EXPECT_FALSE(file.close());
    EXPECT_EQ(bytes_of(path), all);
}

TEST(NewFile, AFolderInTheWayGivesTheSystemsError) {
    TempDir dir;
    std::filesystem::create_directory(dir / "page_0.png");
    auto made = platform::NewFile::create(dir / "page_0.png");
    ASSERT_TRUE(std::holds_alternative<platform::OsError>(made));
    EXPECT_NE(std::get<platform::OsError>(made).code, 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "page_0.png"));
}

}  // namespace vyk
