#pragma once
// The system's modal file dialogs, and the message that the program cannot start. Shown on the
// user-interface thread; no frame is drawn while one is open.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vyk {

namespace platform {
struct FileFilter {
    std::string name;                     // shown to the user, UTF-8
    std::vector<std::string> extensions;  // without the dot, matched in any letter case
};

// The window the dialogs belong to: they open in front of it and modal to it. `native_window`
// is the window system's id of it (an X11 window, a Windows window handle), 0 for none.
void set_dialog_owner(std::uintptr_t native_window);

// The file the user chose to save to, or none when the dialog was cancelled or cannot be
// shown. The dialog asks before a chosen file that exists is replaced.
std::optional<std::filesystem::path> show_save_dialog(
    const std::string& title, const FileFilter& filter, const std::string& default_name,
    const std::optional<std::filesystem::path>& start_folder);

// The files the user chose to open, none when the dialog was cancelled or cannot be shown.
std::vector<std::filesystem::path> show_open_files_dialog(
    const std::string& title, const FileFilter& filter,
    const std::optional<std::filesystem::path>& start_folder);

// Says why the program cannot start where nobody would see its standard error: a message box
// on Windows, whose programs started from the desktop have none. Elsewhere nothing: the desktop
// keeps the standard error, which the caller writes in any case.
void show_startup_error(const std::string& title, const std::string& text);
}  // namespace platform

}  // namespace vyk
