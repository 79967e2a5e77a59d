#pragma once
// The system's modal file dialogs. Shown on the user-interface thread; no frame is drawn
// while one is open.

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

// The file the user chose to save to, or none when the dialog was cancelled or cannot be
// shown. The dialog asks before a chosen file that exists is replaced.
std::optional<std::filesystem::path> show_save_dialog(
    const std::string& title, const FileFilter& filter, const std::string& default_name,
    const std::optional<std::filesystem::path>& start_folder);

// The files the user chose to open, none when the dialog was cancelled or cannot be shown.
std::vector<std::filesystem::path> show_open_files_dialog(
    const std::string& title, const FileFilter& filter,
    const std::optional<std::filesystem::path>& start_folder);
}  // namespace platform

}  // namespace vyk
