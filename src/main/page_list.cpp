#include "main/page_list.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "i18n/translate.h"
#include "main/app.h"
#include "platform/whole_file.h"
#include "raster/codecs.h"
#include "raster/convert.h"
#include "straighten/thumbnail.h"

namespace vyk {

namespace {

// An added picture is taken to be as wide as an A4 page.
constexpr float A4_WIDTH_INCHES = 8.27f;
constexpr float MIN_DPI = 72.0f;

Page make_page(UiTexture thumbnail, PageImage image, float dpi) {
    Page page;
    page.thumbnail = std::move(thumbnail);
    page.image = std::make_shared<const PageImage>(std::move(image));
    page.dpi = dpi;
    return page;
}

// The file as an Rgb8 picture, or none when it cannot be read or decoded.
// Running short of memory for a picture that passed the decoder's size bound
// counts as unreadable too.
std::optional<PageImage> load_picture(const std::filesystem::path& path) {
    try {
        const std::optional<std::vector<std::uint8_t>> bytes =
            vyk::platform::read_whole_file(path, MAX_IMAGE_FILE_BYTES);
        if (!bytes) return std::nullopt;
        auto decoded = decode_image(*bytes, path);
        if (!decoded) return std::nullopt;
        if (decoded->format == PixelFormat::Rgb8) return std::move(*decoded);
        return to_rgb8(*decoded);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// A picture ready to become a page: its pixels and its thumbnail's, made off the
// user-interface thread. No picture when the file did not read or decode.
struct LoadedPicture {
    std::optional<PageImage> picture;
    PageImage thumbnail;
};

// Running short of memory for the thumbnail counts as unreadable too: on a helper thread it
// would otherwise end the program and lose the document.
LoadedPicture load_with_thumbnail(const std::filesystem::path& path) {
    LoadedPicture loaded{load_picture(path), {}};
    if (!loaded.picture) return loaded;
    try {
        loaded.thumbnail = thumbnail_pixels(*loaded.picture);
    } catch (const std::bad_alloc&) {
        loaded.picture.reset();
    }
    return loaded;
}

// Decodes the files on all cores and hands them out in list order. Helper threads take the
// next file not yet taken; the caller, while the picture it waits for is still being decoded,
// takes files too, so that the decoding also goes on when no helper thread can be started.
// Every picture decoded ahead waits in its slot until its turn: it would become a page anyway,
// so besides the pages only the files being decoded, one per core, take memory.
class PictureLoader {
  public:
    explicit PictureLoader(const std::vector<std::filesystem::path>& paths)
        : paths_(paths), slots_(paths.size()) {
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        const std::size_t helpers = std::min(cores, paths.size()) - (paths.empty() ? 0 : 1);
        for (std::size_t i = 0; i < helpers; ++i) {
            try {
                helpers_.emplace_back([this] {
                    while (decode_next()) {
                    }
                });
            } catch (const std::system_error&) {
                break;  // fewer helpers: the caller decodes the rest
            }
        }
    }

    // The picture of file i, once it is decoded.
    LoadedPicture take(std::size_t i) {
        std::unique_lock lock(mutex_);
        while (!slots_[i]) {
            if (next_ < paths_.size()) {
                lock.unlock();
                decode_next();
                lock.lock();
            } else {
                ready_.wait(lock);
            }
        }
        LoadedPicture loaded = std::move(*slots_[i]);
        slots_[i].reset();
        return loaded;
    }

  private:
    // Decodes the next file not yet taken; false when there is none.
    bool decode_next() {
        const std::size_t i = next_++;
        if (i >= paths_.size()) return false;
        LoadedPicture loaded = load_with_thumbnail(paths_[i]);
        {
            std::lock_guard lock(mutex_);
            slots_[i] = std::move(loaded);
        }
        ready_.notify_all();
        return true;
    }

    const std::vector<std::filesystem::path>& paths_;
    std::vector<std::optional<LoadedPicture>> slots_;
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::jthread> helpers_;  // last, so that they are joined before the rest goes
};

}  // namespace

void make_only_selection(App& app, std::size_t index) {
    for (Page& page : app.pages)
        page.selected = false;
    app.pages[index].selected = true;
    app.current_page = index;
    app.selection_anchor = index;
}

void append_page(App& app, const UiContext& ui, ScannedPage scanned) {
    UiTexture thumbnail = make_thumbnail(ui, scanned.image);
    app.pages.push_back(make_page(std::move(thumbnail), std::move(scanned.image), scanned.dpi));
    make_only_selection(app, app.pages.size() - 1);
    app.selected_annotation.reset();
    app.modified = true;
}

void add_image_files(App& app, const UiContext& ui, std::vector<std::filesystem::path> paths) {
    std::size_t added = 0, failed = 0;
    PictureLoader loader(paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        LoadedPicture loaded = loader.take(i);
        if (!loaded.picture) {
            ++failed;
            continue;
        }
        const float dpi = std::max(float(loaded.picture->width) / A4_WIDTH_INCHES, MIN_DPI);
        const std::size_t index =
            app.pages.empty() ? 0 : std::min(app.current_page + 1, app.pages.size());
        app.pages.insert(
            app.pages.begin() + std::ptrdiff_t(index),
            make_page(load_thumbnail(ui, loaded.thumbnail), std::move(*loaded.picture), dpi));
        make_only_selection(app, index);
        app.selected_annotation.reset();
        app.modified = true;
        ++added;
    }
    if (paths.empty()) return;
    if (failed > 0) {
        app.status = {StatusKind::Error,
                      translate_format("{} Datei(en) konnten nicht gelesen werden "
                                       "(nur Bilder werden unterstützt).",
                                       {std::to_string(failed)})};
    } else {
        app.status = {StatusKind::Info,
                      translate_format("{} Bild(er) hinzugefügt.", {std::to_string(added)})};
    }
}

std::vector<std::size_t> selected_page_indices(const App& app) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < app.pages.size(); ++i) {
        if (app.pages[i].selected || i == app.current_page) indices.push_back(i);
    }
    return indices;
}

void move_selected_pages(App& app, bool up) {
    const std::size_t count = app.pages.size();
    if (count == 0) return;
    std::vector<std::uint8_t> target(count);
    for (std::size_t i = 0; i < count; ++i) {
        target[i] = app.pages[i].selected || i == app.current_page;
    }
    const auto swap_with_previous = [&](std::size_t i) {
        std::swap(app.pages[i - 1], app.pages[i]);
        std::swap(target[i - 1], target[i]);
    };
    if (up) {
        for (std::size_t i = 1; i < count; ++i) {
            if (!target[i] || target[i - 1]) continue;
            swap_with_previous(i);
            if (app.current_page == i) app.current_page = i - 1;
        }
    } else {
        for (std::size_t i = count - 1; i >= 1; --i) {
            if (!target[i - 1] || target[i]) continue;
            swap_with_previous(i);
            if (app.current_page == i - 1) app.current_page = i;
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        app.pages[i].selected = target[i];
    app.modified = true;
}

void delete_selected_pages(App& app) {
    const std::vector<std::size_t> targets = selected_page_indices(app);
    if (targets.empty()) return;
    // Remove from the back so that the indices still to remove stay valid.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        app.pages.erase(app.pages.begin() + std::ptrdiff_t(*it));
    }
    app.modified = true;
    if (app.pages.empty()) {
        app.current_page = 0;
    } else {
        make_only_selection(app, std::min(targets.front(), app.pages.size() - 1));
        app.selected_annotation.reset();
    }
    app.status = {StatusKind::Info,
                  targets.size() == 1
                      ? std::string(translate("Seite gelöscht."))
                      : translate_format("{} Seiten gelöscht.", {std::to_string(targets.size())})};
}

void undo_last_annotation(App& app) {
    if (app.current_page < app.pages.size()) {
        auto& annotations = app.pages[app.current_page].annotations;
        if (!annotations.empty()) {
            annotations.pop_back();
            app.modified = true;
        }
    }
    app.selected_annotation.reset();
}

}  // namespace vyk
