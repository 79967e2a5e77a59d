#include "dialogs/dialogs.h"

#include <gtk/gtk.h>

#include <cctype>
#include <clocale>

namespace vyk {

namespace platform {
namespace {
// GTK would switch the whole process to the user's locale, which changes how the C library
// reads and prints numbers; only its messages and character set are taken from the user.
// Without a display GTK cannot start; it is tried again at the next dialog.
bool gtk_ready() {
    static bool ready = false;
    if (!ready) {
        gtk_disable_setlocale();
        std::setlocale(LC_MESSAGES, "");
        std::setlocale(LC_CTYPE, "");
        ready = gtk_init_check(nullptr, nullptr) != FALSE;
    }
    return ready;
}

// GTK's patterns are case-sensitive: "pdf" becomes "*.[pP][dD][fF]".
std::string any_case_pattern(const std::string& extension) {
    std::string pattern = "*.";
    for (char c : extension) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            pattern += {'[', char(std::tolower(static_cast<unsigned char>(c))),
                        char(std::toupper(static_cast<unsigned char>(c))), ']'};
        } else {
            pattern += c;
        }
    }
    return pattern;
}

void add_filter(GtkFileChooser* chooser, const FileFilter& filter) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
        gtk_file_filter_add_pattern(gtk_filter, any_case_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
}

void set_start_folder(GtkFileChooser* chooser, const std::optional<std::filesystem::path>& folder) {
    if (folder) gtk_file_chooser_set_current_folder(chooser, folder->c_str());
}

// Runs the dialog modally, then lets GTK finish taking its window down.
bool run_dialog(GtkFileChooserNative* dialog) {
    gint response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog));
    gtk_native_dialog_hide(GTK_NATIVE_DIALOG(dialog));
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
    return response == GTK_RESPONSE_ACCEPT;
}

std::filesystem::path take_path(char* filename) {
    std::filesystem::path path(filename);
    g_free(filename);
    return path;
}
}  // namespace

std::optional<std::filesystem::path> show_save_dialog(
    const std::string& title, const FileFilter& filter, const std::string& default_name,
    const std::optional<std::filesystem::path>& start_folder) {
    if (!gtk_ready()) return std::nullopt;
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    add_filter(chooser, filter);
    set_start_folder(chooser, start_folder);
    gtk_file_chooser_set_current_name(chooser, default_name.c_str());

    std::optional<std::filesystem::path> chosen;
    if (run_dialog(dialog)) {
        if (char* filename = gtk_file_chooser_get_filename(chooser)) chosen = take_path(filename);
    }
    g_object_unref(dialog);
    return chosen;
}

std::vector<std::filesystem::path> show_open_files_dialog(
    const std::string& title, const FileFilter& filter,
    const std::optional<std::filesystem::path>& start_folder) {
    std::vector<std::filesystem::path> chosen;
    if (!gtk_ready()) return chosen;
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, TRUE);
    add_filter(chooser, filter);
    set_start_folder(chooser, start_folder);

    if (run_dialog(dialog)) {
        GSList* files = gtk_file_chooser_get_filenames(chooser);
        for (GSList* item = files; item; item = item->next) {
            chosen.push_back(take_path(static_cast<char*>(item->data)));
        }
        g_slist_free(files);
    }
    g_object_unref(dialog);
    return chosen;
}

void show_startup_error(const std::string&, const std::string&) {}
}  // namespace platform

}  // namespace vyk
