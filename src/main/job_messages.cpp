#include "main/job_messages.h"

#include <algorithm>
#include <cmath>

#include "i18n/translate.h"
#include "main/app.h"
#include "main/page_list.h"
#include "straighten/thumbnail.h"

namespace {

void set_status(App& app, StatusKind kind, std::string_view text) {
    app.status = StatusLine{kind, std::string(text)};
}

std::string decimal(std::size_t value) {
    return std::to_string(value);
}

void apply(App& app, const UiContext&, ScannersFound& message) {
    app.searching_scanners = false;
    if (const auto* error = std::get_if<std::string>(&message.result)) {
        app.scanners.clear();
        set_status(app, StatusKind::Error, *error);
        return;
    }
    auto& devices = std::get<std::vector<ScannerDevice>>(message.result);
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
    append_page(app, ui, std::move(message.page));
    set_status(app, StatusKind::Info,
               translate_format("Seite {} gescannt.", {decimal(app.pages.size())}));
}

void apply(App& app, const UiContext&, ScanFinished& message) {
    const ScanSummary& summary = message.summary;
    app.scanning = false;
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
    app.scanning = false;
    set_status(app, StatusKind::Error, message.text);
}

void apply(App& app, const UiContext&, PdfSaved& message) {
    app.saving = false;
    if (const auto* error = std::get_if<std::string>(&message.result)) {
        app.modified = true;
        set_status(app, StatusKind::Error,
                   translate_format("PDF konnte nicht gespeichert werden: {}", {*error}));
        return;
    }
    SavedPdf& saved = std::get<SavedPdf>(message.result);
    const std::string name = file_name_text(saved.path);
    if (saved.ocr_warning) {
        set_status(
            app, StatusKind::Error,
            translate_format("Gesichert: {} (ohne Texterkennung: {})", {name, *saved.ocr_warning}));
    } else {
        set_status(app, StatusKind::Info, translate_format("Gesichert: {}", {name}));
    }
    app.last_saved_path = std::move(saved.path);
}

// Puts the straightened image into the page that still holds the image it was computed from.
void replace_straightened(App& app, const UiContext& ui, PageStraightened& message) {
    const auto same_image = [&](const Page& page) { return page.image == message.source_image; };
    const auto page = std::find_if(app.pages.begin(), app.pages.end(), same_image);
    if (page == app.pages.end()) return;  // deleted, or its image replaced meanwhile
    StraightenResult& result = *message.result;
    if (!page->annotations.empty()) map_annotations(page->annotations, result);
    page->thumbnail = make_thumbnail(ui, result.image);
    page->image = std::make_shared<const PageImage>(std::move(result.image));
    page->view_texture.reset();
    app.modified = true;
    app.straightened_count += 1;
    app.selected_annotation.reset();
}

void apply(App& app, const UiContext& ui, PageStraightened& message) {
    app.straighten_pending = app.straighten_pending > 0 ? app.straighten_pending - 1 : 0;
    if (message.result) replace_straightened(app, ui, message);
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
// unsaved-pages dialog shows while confirm_close is set). Screenshot mode always closes.
void guard_close(App& app, const UiContext& ui) {
    if (!ui.close_requested()) return;
    if (app.screenshot || app.close_confirmed || !app.modified || app.pages.empty()) return;
    ui.cancel_close();
    app.confirm_close = true;
}

// Appends the code point as UTF-8.
void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

constexpr char32_t REPLACEMENT = 0xFFFD;

// A file name of bytes (POSIX), read as UTF-8 with every maximal invalid part replaced by U+FFFD.
[[maybe_unused]] std::string valid_text(const std::string& bytes) {
    std::string out;
    std::size_t i = 0;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    while (i < bytes.size()) {
        const unsigned char lead = byte(i);
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        if (length == 0) {
            append_utf8(out, REPLACEMENT);
            ++i;
            continue;
        }
        std::size_t taken = 1;
        while (taken < length && i + taken < bytes.size()) {
            const unsigned char next = byte(i + taken);
            const bool fits =
                taken == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
            if (!fits) break;
            ++taken;
        }
        if (taken == length) {
            out.append(bytes, i, length);
        } else {
            append_utf8(out, REPLACEMENT);
        }
        i += taken;
    }
    return out;
}

// A file name of UTF-16 units (Windows) as UTF-8, every unpaired surrogate replaced by U+FFFD.
[[maybe_unused]] std::string valid_text(const std::wstring& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(units[i]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
            const char32_t next = static_cast<char16_t>(units[i + 1]);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        append_utf8(out, unit >= 0xD800 && unit <= 0xDFFF ? REPLACEMENT : unit);
    }
    return out;
}

}  // namespace

void apply_job_messages(App& app, const UiContext& ui) {
    while (std::optional<AppMessage> message = app.message_rx.try_receive())
        std::visit([&](auto& payload) { apply(app, ui, payload); }, *message);
    guard_close(app, ui);
}

void map_annotations(std::vector<Annotation>& annotations, const StraightenResult& result) {
    const float W = result.source_width, H = result.source_height;
    const float s = std::sin(result.angle_rad), c = std::cos(result.angle_rad);
    const float cx = result.crop_x, cy = result.crop_y;
    const float cw = result.crop_width, ch = result.crop_height;
    for (Annotation& annotation : annotations) {
        for (Point& point : annotation.points) {
            const float dx = point.x * W - W / 2, dy = point.y * H - H / 2;
            const float X = W / 2 + c * dx - s * dy;
            const float Y = H / 2 + s * dx + c * dy;
            point.x = std::min(std::max((X - cx) / cw, 0.0f), 1.0f);
            point.y = std::min(std::max((Y - cy) / ch, 0.0f), 1.0f);
        }
        annotation.width *= W / cw;
    }
}

std::string file_name_text(const std::filesystem::path& path) {
    return valid_text(path.filename().native());
}
