/*
 * Brings the results of the job threads into the application record and decides whether the window
 * may close. Each waiting message is passed to the `apply` overload for its type, which updates
 * the record and usually the status line. The close guard and the session hold run after the last
 * message, so they judge by the state the messages left behind. Straightened pages also have their
 * annotations moved to fit the new image.
 */
#include "main/job_messages.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "i18n/path_text.h"
#include "i18n/translate.h"
#include "main/app.h"
#include "main/page_list.h"
#include "straighten/thumbnail.h"

namespace vyk {

namespace {

void set_status(App& app, StatusKind kind, std::string_view text) {
    app.status = StatusLine{kind, std::string(text)};
}

std::string decimal(std::size_t value) {
    return std::to_string(value);
}

void apply(App& app, const UiContext&, ScannersFound& message) {
    app.searching_scanners = false;
    // The selected index is left as it was, which is why the next successful discovery checks it
    // against the list's size.
    if (!message.result) {
        app.scanners.clear();
        set_status(app, StatusKind::Error, message.result.error());
        return;
    }
    auto& devices = *message.result;
    // Remembers the selected scanner by id, since its position may change: with "b" selected at
    // index 1, a new list "b", "c" gives index 0. If nothing was selected or the scanner is gone,
    // the first one is taken.
    std::optional<std::string> selected_id;
    if (app.selected_scanner < app.scanners.size())
        selected_id = app.scanners[app.selected_scanner].id;
    app.scanners = std::move(devices);
    const auto same_id = [&](const ScannerDevice& device) { return device.id == selected_id; };
    const auto found = std::find_if(app.scanners.begin(), app.scanners.end(), same_id);
    app.selected_scanner =
        found == app.scanners.end() ? 0 : static_cast<std::size_t>(found - app.scanners.begin());
    if (app.scanners.empty()) {
        set_status(app, StatusKind::Error,
                   translate("Kein Scanner gefunden. Bitte Scanner einschalten und „Neu suchen“ "
                             "wählen."));
    } else {
        set_status(app, StatusKind::Info,
                   translate("Bereit. Dokument einlegen und „Scannen“ wählen."));
    }
}

void apply(App& app, const UiContext& ui, PageScanned& message) {
    // The page goes in first so that the number in the status counts it.
    append_page(app, ui, std::move(message.page));
    set_status(app, StatusKind::Info,
               translate_format("Seite {} gescannt.", {decimal(app.pages.size())}));
}

void apply(App& app, const UiContext&, ScanFinished& message) {
    const ScanSummary& summary = message.summary;
    app.scanning = false;
    // The order of the cases matters: a cancelled scan is reported as such even if pages were
    // unreadable, and unreadable pages outrank the plain count. With 3 pages taken and 1
    // unreadable, the status is an error naming both numbers.
    if (summary.cancelled) {
        set_status(app, StatusKind::Info, translate("Scannen abgebrochen."));
    } else if (summary.unreadable > 0) {
        set_status(app, StatusKind::Error,
                   translate_format("{} Seite(n) konnten nicht gelesen werden und wurden "
                                    "übersprungen; {} Seite(n) übernommen.",
                                    {decimal(summary.unreadable), decimal(summary.pages)}));
    } else if (summary.pages == 1) {
        set_status(app, StatusKind::Info,
                   translate("1 Seite gescannt. Weitere Seite scannen oder als PDF sichern."));
    } else {
        set_status(
            app, StatusKind::Info,
            translate_format("{} Seiten gescannt. Weitere Seite scannen oder als PDF sichern.",
                             {decimal(summary.pages)}));
    }
}

void apply(App& app, const UiContext&, ScanFailed& message) {
    // Pages that arrived before the failure stay in the document.
    app.scanning = false;
    set_status(app, StatusKind::Error, message.text);
}

void apply(App& app, const UiContext& ui, PdfSaved& message) {
    app.saving = false;
    // Clears the wish to close whether or not the save succeeded. After a failure the window stays
    // open, and a later save does not close it by surprise.
    const bool close_now = std::exchange(app.close_when_saved, false);
    if (!message.result) {
        // The pages are not on disk, so the close guard has to ask about them again.
        app.modified = true;
        set_status(
            app, StatusKind::Error,
            translate_format("PDF konnte nicht gespeichert werden: {}", {message.result.error()}));
        return;
    }
    SavedPdf& saved = *message.result;
    // Must be read before the path is moved into `last_saved_path` below.
    const std::string name = file_name_text(saved.path);
    // Failed text recognition does not undo the save: the status is an error, but the path is
    // recorded and a held-back close goes ahead.
    if (saved.ocr_warning) {
        set_status(
            app, StatusKind::Error,
            translate_format("Gesichert: {} (ohne Texterkennung: {})", {name, *saved.ocr_warning}));
    } else {
        set_status(app, StatusKind::Info, translate_format("Gesichert: {}", {name}));
    }
    app.last_saved_path = std::move(saved.path);
    // The close the save held back; the guard asks again if the pages changed meanwhile.
    if (close_now) ui.close_window();
}

// Puts the straightened image into the page that still holds the image it was computed from.
void replace_straightened(App& app, const UiContext& ui, PageStraightened& message) {
    // The image identifies the page. An index would not do, as pages can be added or deleted while
    // the job runs.
    const auto same_image = [&](const Page& page) { return page.image == message.source_image; };
    const auto page = std::find_if(app.pages.begin(), app.pages.end(), same_image);
    if (page == app.pages.end()) return;  // deleted, or its image replaced meanwhile
    StraightenResult& result = *message.result;
    if (!page->annotations.empty()) map_annotations(page->annotations, result);
    // Has to come before the next line, which moves the image out of the result.
    page->thumbnail = make_thumbnail(ui, result.image);
    page->image = std::make_shared<const PageImage>(std::move(result.image));
    page->view_texture.reset();
    app.modified = true;
    app.straightened_count += 1;
    app.selected_annotation.reset();
}

void apply(App& app, const UiContext& ui, PageStraightened& message) {
    // The counter is unsigned; stopping at zero keeps it from wrapping to a huge value that would
    // suppress the summary.
    app.straighten_pending = app.straighten_pending > 0 ? app.straighten_pending - 1 : 0;
    // A message without a result leaves its page untouched but still counts as done.
    if (message.result) replace_straightened(app, ui, message);
    // Only the last outstanding job writes the summary: of three jobs, two with a result, the
    // third message shows that 2 pages were straightened.
    if (app.straighten_pending == 0) {
        const std::uint64_t count = app.straightened_count;
        set_status(app, StatusKind::Info,
                   count == 0   ? std::string(translate("Keine Seite musste korrigiert werden."))
                   : count == 1 ? std::string(translate("Seite begradigt."))
                                : translate_format("{} Seiten begradigt.", {decimal(count)}));
    }
    message.source_image.reset();
}

// Keeps the window open while the document has unsaved changes and asks instead (the
// unsaved-pages dialog shows while confirm_close is set). A running save holds the window
// whatever was chosen, since ending the process would lose the file it writes: the window
// closes once the save has succeeded. Screenshot mode always closes.
void guard_close(App& app, const UiContext& ui) {
    if (!ui.close_requested() || app.screenshot) return;
    // Checked before `close_confirmed`, so even a confirmed close waits for the save to end.
    if (app.saving) {
        ui.cancel_close();
        app.close_when_saved = true;
        return;
    }
    // Returning without cancelling lets the close proceed.
    if (app.close_confirmed || !app.modified || app.pages.empty()) return;
    ui.cancel_close();
    app.confirm_close = true;
}

// The end of the user's session waits for what a close would wait for: unsaved pages (asked
// for by the unsaved-pages dialog) or a running save.
void hold_session_end(const App& app, const UiContext& ui) {
    // The same conditions as in `guard_close`; keep the two in step, or the session could end
    // where a close would have asked.
    const bool unsaved = !app.close_confirmed && app.modified && !app.pages.empty();
    const bool held = !app.screenshot && (app.saving || unsaved);
    ui.hold_session_end(
        held ? std::string(translate("Die gescannten Seiten wurden noch nicht als PDF gesichert."))
             : std::string());
}

}  // namespace

void apply_job_messages(App& app, const UiContext& ui) {
    // The payload is passed as a mutable reference so that the handlers can move pages, paths and
    // images out of it.
    while (std::optional<AppMessage> message = app.message_rx.try_receive())
        std::visit([&](auto& payload) { apply(app, ui, payload); }, *message);
    guard_close(app, ui);
    hold_session_end(app, ui);
}

// With a 1000 by 800 source, no rotation and a 600 by 700 crop at (100, 50), the point (0.5, 0.5)
// is pixel (500, 400) and becomes (400/600, 350/700), about (0.667, 0.5). The crop's width and
// height must not be zero, as both are divisors.
void map_annotations(std::vector<Annotation>& annotations, const StraightenResult& result) {
    const float W = result.source_width, H = result.source_height;
    const float s = std::sin(result.angle_rad), c = std::cos(result.angle_rad);
    const float cx = result.crop_x, cy = result.crop_y;
    const float cw = result.crop_width, ch = result.crop_height;
    for (Annotation& annotation : annotations) {
        for (Point& point : annotation.points) {
            // Works in pixels from the image centre, because fractions of width and height have
            // different scales on a page that is not square and would distort the rotation.
            const float dx = point.x * W - W / 2, dy = point.y * H - H / 2;
            // A positive angle turns the x axis towards growing y: at 90 degrees, dx = 100 and dy
            // = 0 land 100 pixels further along y.
            const float X = W / 2 + c * dx - s * dy;
            const float Y = H / 2 + s * dx + c * dy;
            // A point the crop cut off lands on the edge: X = 80 with the crop starting at 100 and
            // 800 wide gives -0.025, which becomes 0.
            point.x = std::min(std::max((X - cx) / cw, 0.0f), 1.0f);
            point.y = std::min(std::max((Y - cy) / ch, 0.0f), 1.0f);
        }
        // A width of 0.006 on 1000 pixels is 6 pixels; on a crop 600 wide it becomes 0.01, again 6
        // pixels.
        annotation.width *= W / cw;
    }
}

std::string file_name_text(const std::filesystem::path& path) {
    return path_text(path.filename());
}

}  // namespace vyk
