#pragma once
// Starting a save: the password rule, the proposal for the save dialog, the page snapshots and
// the save thread. The dialog itself is the user interface's (ui/kit/file_commands.h).

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/app_message.h"
#include "main/settings.h"
#include "pdf/job_page.h"

namespace vyk {

struct App;

// The JPEG quality of each PdfQuality: Small, Standard, High.
inline constexpr std::array<std::uint8_t, 3> JPEG_QUALITIES = {65, 85, 95};

// Text recognition speaks the user-interface language: German, English, French.
inline constexpr std::array<std::string_view, 3> OCR_LANGUAGE_TAGS = {"de-DE", "en-US", "fr-FR"};

// What the save thread takes over.
struct SaveJob {
    MessageSender sender;
    std::vector<JobPage> pages;           // in page order
    std::filesystem::path path;           // ends in ".pdf"
    std::optional<std::string> password;  // none: no encryption
    PdfQuality quality = PdfQuality::Standard;
    std::optional<std::string> ocr_language;  // none: no text recognition
};

// The body of the save thread: writes the file and reports it as PdfSaved.
void run_save_job(SaveJob job);

// The Documents folder the system knows of, when it exists (Windows; redirected folders
// included); else USERPROFILE (else HOME) joined with "Documents", when that folder exists.
std::optional<std::filesystem::path> default_documents_folder();

// The steps of a save, each on its own.

// At most 32 characters, none above U+00FF: the encryption turns it into Latin-1 bytes.
bool password_is_usable(std::string_view password);

// The file name and folder the save dialog proposes.
struct SaveProposal {
    std::string file_name;
    std::optional<std::filesystem::path> folder;
};
SaveProposal propose_save_location(const std::optional<std::filesystem::path>& last_saved_path,
                                   std::time_t now);

// The proposal, when a save may start: none while the document is empty or a scan or save runs,
// nor for an unusable password, which it refuses with an error status.
std::optional<SaveProposal> save_proposal_if_allowed(App& app);

// The chosen name with the extension "pdf" in any letter case, replacing any other.
std::filesystem::path with_pdf_extension(std::filesystem::path chosen);

// The job for the chosen file: a snapshot of every page and the save settings.
SaveJob make_save_job(const App& app, const std::filesystem::path& chosen);

// Everything after the dialog: the job, the busy and saved marks, the status, the thread.
void start_save_to(App& app, const std::filesystem::path& chosen);

}  // namespace vyk
