/*
 * Builds an App with small grey pages and an open message channel, enough to start a save, and
 * waits for the PdfSaved message that reports its end.
 */
#pragma once
// An application record with a few pages and its message channel, for starting saves.

#include <gtest/gtest.h>

#include "main/app.h"

inline SharedImage gray_image(std::uint8_t value = 100) {
    auto image = std::make_shared<PageImage>(PageImage{PixelFormat::Gray8, 40, 30, {}});
    image->samples.assign(image->byte_count(), value);
    return image;
}

inline App app_with_pages(std::size_t count) {
    App app;
    std::tie(app.message_tx, app.message_rx) = make_channel<AppMessage>();
    for (std::size_t i = 0; i < count; ++i) {
        Page page;
        // The cast wraps at 256: page 1 gets 50, page 6 gets 300 - 256 = 44.
        page.image = gray_image(std::uint8_t(50 * i));
        page.dpi = 150;
        page.annotations = {
            Annotation{AnnotationKind::Pen, {{0.1f, 0.1f}, {0.2f, 0.2f}}, {}, 0.005f, {0, 0, 0}}};
        app.pages.push_back(std::move(page));
    }
    return app;
}

inline PdfSaved wait_for_save(const App& app) {
    // Gives up after 30 seconds, so a save that never reports fails the test instead of hanging
    // it.
    auto message = app.message_rx.receive_for(std::chrono::seconds(30));
    EXPECT_TRUE(message && std::holds_alternative<PdfSaved>(*message));
    return message ? std::get<PdfSaved>(std::move(*message)) : PdfSaved{std::string("no message")};
}
