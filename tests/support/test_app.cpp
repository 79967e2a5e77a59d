/*
 * Builds images, pages and whole application records for tests, by hand with known contents or
 * through the program's own option parsing and creation. The hand-made records carry both ends of
 * their message channel, so a test can receive from the record what jobs send to it.
 */
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <variant>

#include "main/app_create.h"
#include "main/startup.h"

namespace vyk {

SharedImage gray_image(std::uint8_t value) {
    auto image = std::make_shared<PageImage>(PageImage{PixelFormat::Gray8, 24, 16, {}});
    // The byte count follows from the format and size, so these must be set before the samples are
    // filled.
    image->samples.assign(image->byte_count(), value);
    return image;
}

PageImage gray_pixels(std::uint32_t width, std::uint32_t height, std::uint8_t value) {
    PageImage image{PixelFormat::Gray8, width, height, {}};
    image.samples.assign(image.byte_count(), value);
    return image;
}

Page test_page(PageImage image, float dpi) {
    Page page;
    page.image = std::make_shared<const PageImage>(std::move(image));
    page.dpi = dpi;
    return page;
}

App app_with_pages(std::size_t count, std::size_t current) {
    App app;
    std::tie(app.message_tx, app.message_rx) = make_channel<AppMessage>();
    for (std::size_t i = 0; i < count; ++i) {
        Page page;
        // The value wraps at 256: page 5 has 250, but page 6 has 300 - 256 = 44, which reads back
        // as page 0. Only the first six pages can be told apart.
        page.image = gray_image(std::uint8_t(50 * i));
        page.dpi = 150;
        page.annotations = {
            Annotation{AnnotationKind::Pen, {{0.1f, 0.1f}, {0.2f, 0.2f}}, {}, 0.005f, {0, 0, 0}}};
        app.pages.push_back(std::move(page));
    }
    app.current_page = current;
    return app;
}

int test_page_number(const Page& page) {
    return page.image->samples.at(0) / 50;
}

std::unique_ptr<App> started_app(std::vector<std::string> arguments, const UiContext& ui) {
    // The parser expects the program name as the first argument.
    arguments.insert(arguments.begin(), "vyk-orvel");
    return create_app(parse_startup_options(arguments), ui);
}

PdfSaved wait_for_save(const App& app, std::chrono::milliseconds timeout) {
    auto message = app.message_rx.receive_for(timeout);
    // A timeout fails the test and returns an error result; a message of another kind fails it
    // too, and std::get then throws.
    EXPECT_TRUE(message && std::holds_alternative<PdfSaved>(*message));
    return message ? std::get<PdfSaved>(std::move(*message))
                   : PdfSaved{std::unexpected("no message")};
}

}  // namespace vyk
