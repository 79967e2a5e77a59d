/*
 * Builds a PDF save in steps, so that only the last one runs off the calling thread.
 * save_proposal_if_allowed refuses or yields a name and folder for the dialog, and start_save_to
 * then copies what the save needs out of App into a SaveJob. run_save_job sees that job and never
 * App, and its outcome travels back as a PdfSaved message through the job's sender.
 */
#include "main/save.h"

#include <algorithm>
#include <cctype>

#include "i18n/path_text.h"
#include "i18n/translate.h"
#include "i18n/utf8.h"
#include "jobs/job_thread.h"
#include "main/app.h"
#include "pdf/export_pdf.h"
#include "platform/environment.h"
#include "platform/local_time.h"

namespace vyk {

namespace {
constexpr std::string_view PASSWORD_RULE =
    "Das Passwort darf höchstens 32 Zeichen haben und nur Buchstaben aus dem westeuropäischen "
    "Zeichensatz enthalten.";

void set_status(App& app, StatusKind kind, std::string_view text) {
    app.status = StatusLine{kind, std::string(text)};
}

bool is_pdf_extension(const std::filesystem::path& extension) {
    std::string text = path_text(extension);
    // The parameter is unsigned char because tolower is undefined for negative values, which the
    // bytes of a non-ASCII extension can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text == ".pdf";
}

// The image goes along as a pointer to pixels that make_page created const, while the annotations
// are passed by value.
JobPage snapshot(const Page& page) {
    return JobPage{page.image, page.dpi, page.annotations};
}
}  // namespace

// Counts code points, not bytes: 32 times "ü" is 64 bytes and passes, while a single "€" (U+20AC)
// is refused. An empty password passes too and means no encryption in make_save_job.
bool password_is_usable(std::string_view password) {
    std::u32string characters = decode_utf8_lossy(password);
    return characters.size() <= 32 &&
           std::all_of(characters.begin(), characters.end(), [](char32_t c) { return c <= 0xFF; });
}

SaveProposal propose_save_location(const std::optional<std::filesystem::path>& last_saved_path,
                                   std::time_t now) {
    if (last_saved_path) {
        std::filesystem::path folder = last_saved_path->parent_path();
        // A bare file name has an empty parent path, which is reported as no folder.
        return {path_text(last_saved_path->filename()),
                folder.empty() ? std::nullopt : std::optional(folder)};
    }
    return {platform::format_local_time(now, "Scan %Y-%m-%d %H.%M.pdf"),
            default_documents_folder()};
}

std::filesystem::path with_pdf_extension(std::filesystem::path chosen) {
    // "a.PDF" stays as it is, "a" becomes "a.pdf", and "a.v2" becomes "a.pdf" as well, because
    // whatever follows the last dot is the extension.
    if (!is_pdf_extension(chosen.extension())) chosen.replace_extension("pdf");
    return chosen;
}

std::optional<std::filesystem::path> default_documents_folder() {
    std::error_code error;
    if (auto known = platform::known_documents_folder()) {
        // A known folder that does not exist falls through to the environment variables; the error
        // code keeps is_directory from throwing.
        if (std::filesystem::is_directory(*known, error)) return known;
    }
    // HOME counts only when USERPROFILE is not set at all.
    auto base = platform::environment_variable("USERPROFILE");
    if (!base) base = platform::environment_variable("HOME");
    if (!base) return std::nullopt;
    std::filesystem::path candidate = text_path(*base) / "Documents";
    if (!std::filesystem::is_directory(candidate, error)) return std::nullopt;
    return candidate;
}

SaveJob make_save_job(const App& app, const std::filesystem::path& chosen) {
    SaveJob job;
    job.sender = app.message_tx;
    job.pages.reserve(app.pages.size());
    for (const Page& page : app.pages)
        job.pages.push_back(snapshot(page));
    job.path = with_pdf_extension(chosen);
    if (!app.password.empty()) job.password = app.password;
    job.quality = app.quality;
    // The language's number is the index, so the tags must stay in the order of Language.
    if (app.ocr) job.ocr_language = std::string(OCR_LANGUAGE_TAGS[std::size_t(app.language)]);
    return job;
}

void start_save_to(App& app, const std::filesystem::path& chosen) {
    SaveJob job = make_save_job(app, chosen);
    // From here on the document counts as saved, so the window may close while the file is
    // written; a failed save marks it unsaved again.
    app.saving = true;
    app.modified = false;
    set_status(app, StatusKind::Info, translate("PDF wird erstellt …"));
    // Copies the sender now, because the job is moved into the thread's function below.
    auto report = [sender = job.sender](std::string text) {
        sender.send(PdfSaved{std::unexpected(std::move(text))});
    };
    spawn_job_thread([job = std::move(job)]() mutable { run_save_job(std::move(job)); },
                     std::move(report));
}

std::optional<SaveProposal> save_proposal_if_allowed(App& app) {
    // These cases are refused without a status text, unlike the password.
    if (app.pages.empty() || app.scanning || app.saving) return std::nullopt;
    if (!password_is_usable(app.password)) {
        set_status(app, StatusKind::Error, translate(PASSWORD_RULE));
        return std::nullopt;
    }
    return propose_save_location(app.last_saved_path, std::time(nullptr));
}

void run_save_job(SaveJob job) {
    // A number above 2 is capped to the last entry: 7 would give index 2, quality 95.
    std::size_t index = std::min<std::size_t>(std::size_t(job.quality), 2);
    Result<ExportSuccess> result =
        export_pdf(job.pages, JPEG_QUALITIES[index], job.ocr_language, job.password, job.path);
    if (result) {
        job.sender.send(PdfSaved{SavedPdf{job.path, std::move(result->ocr_warning)}});
    } else {
        job.sender.send(PdfSaved{std::unexpected(std::move(result.error()))});
    }
    // The job's references to the page images go with it.
}

}  // namespace vyk
