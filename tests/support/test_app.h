#pragma once
// Application records for tests: a document of known pages with its message channel, or the
// record exactly as the program builds it from a command line.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "main/app.h"
#include "ui_port/ui_context.h"

namespace vyk {

// A grey image of 24 × 16 samples, all of `value`.
SharedImage gray_image(std::uint8_t value = 100);

// An image of `width` × `height` samples of one grey.
PageImage gray_pixels(std::uint32_t width, std::uint32_t height, std::uint8_t value = 200);

// One page around `image` at `dpi`, without annotations.
Page test_page(PageImage image, float dpi = 300);

// A document of `count` pages, `current` the current one, with its message channel. Page i is a
// grey image of the value 50 · i (so `test_page_number` tells the pages apart after they have
// been moved) at 150 dpi with one short pen stroke.
App app_with_pages(std::size_t count, std::size_t current = 0);

// Which page of `app_with_pages` this is.
int test_page_number(const Page& page);

// The record as the program builds it at its start from `arguments` (without the program name).
std::unique_ptr<App> started_app(std::vector<std::string> arguments, const UiContext& ui);

// The next message of the application's channel, which must be the end of a save.
PdfSaved wait_for_save(const App& app,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace vyk
