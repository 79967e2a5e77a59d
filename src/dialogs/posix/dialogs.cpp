#include "dialogs/dialogs.h"

#include <gtk/gtk.h>
// The X11 half of GDK needs gtk.h first.
#include <gdk/gdkx.h>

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

::Window& dialog_owner() {
    static ::Window owner = 0;
    return owner;
}

// Right before GTK's own file chooser window is mapped, so that the window manager sees it
// when it places the window: it is made a transient of the owner (WM_TRANSIENT_FOR). Its own
// windows, such as the question before a file is replaced, keep their own parent.
gboolean make_transient_for_owner(GSignalInvocationHint*, guint, const GValue* values,
                                  gpointer owner) {
    GtkWidget* widget = GTK_WIDGET(g_value_get_object(&values[0]));
    if (GTK_IS_FILE_CHOOSER_DIALOG(widget)) {
        if (GdkWindow* window = gtk_widget_get_window(widget)) {
            gdk_window_set_transient_for(window, static_cast<GdkWindow*>(owner));
        }
    }
    return TRUE;
}

// The owner as GDK knows a window of another program's making; none when there is no owner
// or GDK does not speak to an X server.
GdkWindow* foreign_owner() {
    GdkDisplay* display = gdk_display_get_default();
    if (!dialog_owner() || !display || !GDK_IS_X11_DISPLAY(display)) return nullptr;
    return gdk_x11_window_foreign_new_for_display(display, dialog_owner());
}

// Runs the dialog modally, in front of the owner, then lets GTK finish taking its window down.
bool run_dialog(GtkFileChooserNative* dialog) {
    GdkWindow* owner = foreign_owner();
    const guint map_signal = g_signal_lookup("map", GTK_TYPE_WIDGET);
    const gulong hook =
        owner ? g_signal_add_emission_hook(map_signal, 0, make_transient_for_owner, owner, nullptr)
              : 0;
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gint response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog));
    gtk_native_dialog_hide(GTK_NATIVE_DIALOG(dialog));
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
    if (hook) g_signal_remove_emission_hook(map_signal, hook);
    if (owner) g_object_unref(owner);
    return response == GTK_RESPONSE_ACCEPT;
}

std::filesystem::path take_path(char* filename) {
    std::filesystem::path path(filename);
    g_free(filename);
    return path;
}
}  // namespace

void set_dialog_owner(std::uintptr_t native_window) {
    dialog_owner() = ::Window(native_window);
}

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
