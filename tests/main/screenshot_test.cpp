// write_screenshot on its own: what lands in the file, and the close command in every case.

#include "main/screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/recording_backend.h"
#include "support/temp_dir.h"

namespace vyk {

namespace {

// Six equal opaque pixels of four bytes make the 24 bytes that a 3 by 2 RGBA image needs.
CapturedImage small_capture() {
    CapturedImage image{3, 2, {}};
    for (int i = 0; i < 6; ++i)
        image.rgba.insert(image.rgba.end(), {200, 100, 50, 255});
    return image;
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WriteScreenshot, WritesWhatItCanAndClosesTheWindowInEveryCase) {
    TempDir dir;
    // A regular file in the place of a folder means that "blocker/shot.png" can't be created,
    // whatever rights the test runs with.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    // Existing contents make truncation visible: the .gif case expects this file to be empty
    // afterwards.
    std::ofstream(dir / "old.gif") << "older contents";
    struct Case {
        std::string path;
        std::optional<std::string> starts_with;  // empty: an empty file; none: no file
    };
    const Case cases[] = {
        {(dir / "a" / "b" / "shot.PNG").string(), std::string("\x89PNG")},
        {(dir / "shot.bmp").string(), std::string("BM")},
        {(dir / "old.gif").string(), std::string()},  // truncated, nothing encoded
        {(dir / "blocker" / "shot.png").string(), std::nullopt},
        {(dir / "shot").string(), std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new recording per path, so the one expected close command belongs to this case and
        // isn't a running total.
        RecordingUi ui;
        write_screenshot(c.path, ui.context, small_capture());
        EXPECT_EQ(ui.backend->close_commands, 1);
        const std::filesystem::path path(c.path);
        if (!c.starts_with) {
            // The empty path names no file to look for, so for it the close command above is the
            // whole check.
            EXPECT_FALSE(!c.path.empty() && std::filesystem::is_regular_file(path));
            continue;
        }
        const std::string text = file_text(path);
        // This case needs its own branch: a prefix of length zero matches any text, so the
        // comparison below would pass even with the older contents still there.
        if (c.starts_with->empty()) {
            EXPECT_TRUE(text.empty());
        } else {
            EXPECT_EQ(text.substr(0, c.starts_with->size()), *c.starts_with);
        }
    }
}

}  // namespace

}  // namespace vyk
