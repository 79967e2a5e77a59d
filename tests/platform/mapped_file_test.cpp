#include "platform/mapped_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vyk {

// The bytes in place, for a file within the bound; none beyond it, nor for what is no file.
TEST(MapFile, MapsARegularFileWithinTheBound) {
    const TempDir folder;
    struct Case {
        std::string name, content;
        std::uintmax_t max_bytes;
        bool mapped;
    };
    for (const Case& c : {Case{"empty", "", 0, true}, Case{"page", "II*pixels", 9, true},
                          Case{"long", "II*pixels", 8, false}}) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder / c.name, std::ios::binary) << c.content;
        const std::optional<platform::MappedFile> file =
            platform::map_file(folder / c.name, c.max_bytes);
        ASSERT_EQ(file.has_value(), c.mapped);
        if (!file) continue;
        const std::span<const std::uint8_t> bytes = file->bytes();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content);
    }
    EXPECT_FALSE(platform::map_file(folder / "missing", 100));
    EXPECT_FALSE(platform::map_file(folder.path(), 100));
}

}  // namespace vyk
