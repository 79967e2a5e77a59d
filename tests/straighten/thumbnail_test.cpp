/*
 * Checks the size rule of thumbnails and the pixels they are made of. Sizes are compared as plain
 * numbers; the other tests pass a page to make_thumbnail with a RecordingUi and read the image
 * back from the recorded texture, so no GPU is needed.
 */
#include <gtest/gtest.h>

#include "straighten/thumbnail.h"
#include "support/image_files.h"
#include "support/recording_backend.h"

namespace vyk {

namespace {

TEST(ThumbnailSize, FitsIntoTheSquareEnlargingSmallImages) {
    struct Case {
        std::uint32_t width, height;
        ThumbnailSize expected;
    };
    // The longer side becomes 260 and the other is rounded: 2480 * 260 / 3508 = 183.8 gives 184.
    // For 1 x 5000 the result 0.05 is held at 1.
    const Case cases[] = {
        {2480, 3508, {184, 260}},  // A4 at 300 dpi
        {2550, 3300, {201, 260}},  // US Letter at 300 dpi
        {3508, 2480, {260, 184}},  // turned
        {10, 10, {260, 260}},     {3000, 20, {260, 2}}, {1, 5000, {1, 260}},
        {0, 0, {1, 1}},           {0, 7, {1, 260}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thumbnail_size(c.width, c.height), c.expected) << c.width << " x " << c.height;
    }
}

TEST(MakeThumbnail, UploadsAnRgbTextureNamedThumb) {
    RecordingUi ui;
    for (PixelFormat format : {PixelFormat::Rgb8, PixelFormat::Gray16, PixelFormat::Rgba32F}) {
        const UiTexture texture = make_thumbnail(ui.context, test_pattern(format, 300, 150));
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->name(), "thumb");
        const auto& image = static_cast<const RecordedTexture&>(*texture).image();
        EXPECT_EQ(image.format, PixelFormat::Rgb8);
        EXPECT_EQ(image.width, 260u);
        EXPECT_EQ(image.height, 130u);
    }
}

TEST(MakeThumbnail, BoxAveragesThePage) {
    // Left half black, right half white: the thumbnail keeps the sharp edge in the middle.
    PageImage page;
    page.format = PixelFormat::Gray8;
    page.width = 520;
    page.height = 260;
    page.samples.assign(page.byte_count(), 0);
    for (std::uint32_t y = 0; y < page.height; ++y) {
        std::fill_n(page.samples.begin() + y * 520 + 260, 260, 255);
    }
    RecordingUi ui;
    const UiTexture texture = make_thumbnail(ui.context, page);
    const auto& image = static_cast<const RecordedTexture&>(*texture).image();
    ASSERT_EQ(image.width, 260u);
    // The scale is 2, so pixel 129 averages the black columns 258 and 259, and pixel 130 the white
    // columns 260 and 261. The factor 3 steps over RGB samples.
    EXPECT_EQ(image.samples[129 * 3], 0);
    EXPECT_EQ(image.samples[130 * 3], 255);
}

}  // namespace

}  // namespace vyk
