/*
 * Connects the file dialogs with the document: each command first checks whether it may run, then
 * opens its dialog, and passes on only what the user chose.
 */
#include "ui/kit/file_commands.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "i18n/translate.h"
#include "main/page_list.h"
#include "main/save.h"

namespace vyk {

void start_pdf_save(App& app) {
    // Asked before the dialog, so a refused save never opens one; the proposal also supplies the
    // dialog's file name and folder.
    const std::optional<SaveProposal> proposal = save_proposal_if_allowed(app);
    if (!proposal) return;
    platform::FileFilter filter{std::string(translate("PDF-Dokument")), {"pdf"}};
    auto chosen = platform::show_save_dialog(std::string(translate("Als PDF sichern")), filter,
                                             proposal->file_name, proposal->folder);
    if (!chosen) return;
    start_save_to(app, *chosen);
}

void pick_and_add_images(App& app, const UiContext& ui) {
    // Both jobs rule out adding pictures, so the check comes before the user spends time choosing
    // files.
    if (app.scanning || app.saving) return;
    const platform::FileFilter pictures{std::string(translate("Bilder")),
                                        {"png", "jpg", "jpeg", "bmp", "tif", "tiff"}};
    std::vector<std::filesystem::path> chosen = platform::show_open_files_dialog(
        std::string(translate("Bilder hinzufügen …")), pictures, default_documents_folder());
    if (chosen.empty()) return;
    add_image_files(app, ui, std::move(chosen));
}

}  // namespace vyk
