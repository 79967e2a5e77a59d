/*
 * Shows the Windows shell's open and save dialogs through COM and returns the chosen files as
 * paths. Both functions take the same route: enter a COM apartment, create the dialog, configure
 * it with set_up, block in run, then turn the resulting shell items into paths with
 * file_system_path. A failure to create, configure or show the dialog gives the same empty answer
 * as a cancelled one. The owner window is kept in a static variable, so it has to be set before a
 * dialog is shown to have an effect on it.
 */
#include "dialogs/dialogs.h"

#include <windows.h>
// The shell's dialog interfaces need windows.h first.
#include <shobjidl.h>

#include <utility>

#include "platform/windows/com.h"
#include "platform/windows/wide.h"

namespace vyk {

namespace platform {
namespace {
// The dialogs are COM objects of the user-interface thread's single-threaded apartment.
class ComApartment {
  public:
    ComApartment()
        : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        // Every successful CoInitializeEx needs its own CoUninitialize, including S_FALSE, which
        // means the thread was initialised already. After RPC_E_CHANGED_MODE nothing was acquired,
        // so releasing here would undo somebody else's initialisation.
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    // A copy would call CoUninitialize a second time for one initialisation.
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    // Already initialised by someone else in another mode still lets us create the dialog.
    bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

  private:
    HRESULT result_;
};

// The filter's patterns ("*.pdf"); the shell matches them in any letter case.
struct FilterSpec {
    std::wstring name;
    std::wstring patterns;
    explicit FilterSpec(const FileFilter& filter) : name(windows::widen(filter.name)) {
        for (const std::string& extension : filter.extensions) {
            // The shell expects one string separated by semicolons: the extensions "pdf" and "png"
            // give "*.pdf;*.png". No extensions leave it empty, and set_up then sets no file
            // types.
            if (!patterns.empty()) patterns += L';';
            patterns += L"*." + windows::widen(extension);
        }
    }
};

// Returns false only when the options cannot be read or set; a title, filter or folder that is not
// accepted leaves the dialog usable.
bool set_up(IFileDialog* dialog, const std::string& title, const FilterSpec& filter,
            const std::optional<std::filesystem::path>& start_folder, FILEOPENDIALOGOPTIONS extra) {
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog->GetOptions(&options))) return false;
    // The flags are added to the dialog's own defaults, hence the read before. FOS_FORCEFILESYSTEM
    // restricts the choice to items that have a file system path, which file_system_path relies
    // on.
    if (FAILED(dialog->SetOptions(options | FOS_FORCEFILESYSTEM | extra))) return false;
    std::wstring wide_title = windows::widen(title);
    dialog->SetTitle(wide_title.c_str());
    // Holds bare pointers into the filter's strings; both callers keep their FilterSpec alive
    // until the dialog has closed.
    COMDLG_FILTERSPEC spec{filter.name.c_str(), filter.patterns.c_str()};
    if (!filter.patterns.empty()) dialog->SetFileTypes(1, &spec);
    if (start_folder) {
        Com<IShellItem> folder;
        // Fails for a folder that no longer exists, for example; the dialog then picks its
        // starting folder itself.
        if (SUCCEEDED(SHCreateItemFromParsingName(start_folder->c_str(), nullptr,
                                                  IID_PPV_ARGS(folder.out())))) {
            dialog->SetFolder(folder.get());
        }
    }
    return true;
}

std::optional<std::filesystem::path> file_system_path(IShellItem* item) {
    PWSTR name = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name))) return std::nullopt;
    std::filesystem::path path(name);
    // The shell allocates the name and leaves it to the caller to free with this function.
    CoTaskMemFree(name);
    return path;
}

HWND& dialog_owner() {
    static HWND owner = nullptr;
    return owner;
}

// Modal to the application's window, else to the active one.
bool run(IFileDialog* dialog) {
    // Show blocks until the dialog closes and reports Cancel as a failure code, so false means
    // cancelled or not shown.
    return SUCCEEDED(dialog->Show(dialog_owner() ? dialog_owner() : GetActiveWindow()));
}
}  // namespace

void set_dialog_owner(std::uintptr_t native_window) {
    // An id of 0 becomes a null handle, which makes run fall back to the active window.
    dialog_owner() = reinterpret_cast<HWND>(native_window);
}

std::optional<std::filesystem::path> show_save_dialog(
    const std::string& title, const FileFilter& filter, const std::string& default_name,
    const std::optional<std::filesystem::path>& start_folder) {
    // Declared before the COM pointers so that it is destroyed after them: the interfaces must be
    // released before the apartment is closed.
    ComApartment apartment;
    if (!apartment.usable()) return std::nullopt;
    Com<IFileSaveDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(dialog.out())))) {
        return std::nullopt;
    }
    FilterSpec spec(filter);
    if (!set_up(dialog.get(), title, spec, start_folder, FOS_OVERWRITEPROMPT | FOS_PATHMUSTEXIST)) {
        return std::nullopt;
    }
    // A name typed without extension gets the filter's first one.
    std::wstring extension = filter.extensions.empty() ? L"" : windows::widen(filter.extensions[0]);
    if (!extension.empty()) dialog->SetDefaultExtension(extension.c_str());
    std::wstring name = windows::widen(default_name);
    dialog->SetFileName(name.c_str());
    if (!run(dialog.get())) return std::nullopt;
    Com<IShellItem> result;
    if (FAILED(dialog->GetResult(result.out()))) return std::nullopt;
    return file_system_path(result.get());
}

std::vector<std::filesystem::path> show_open_files_dialog(
    const std::string& title, const FileFilter& filter,
    const std::optional<std::filesystem::path>& start_folder) {
    std::vector<std::filesystem::path> chosen;
    ComApartment apartment;
    if (!apartment.usable()) return chosen;
    Com<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(dialog.out())))) {
        return chosen;
    }
    FilterSpec spec(filter);
    if (!set_up(dialog.get(), title, spec, start_folder,
                FOS_ALLOWMULTISELECT | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST)) {
        return chosen;
    }
    if (!run(dialog.get())) return chosen;
    Com<IShellItemArray> results;
    DWORD count = 0;
    // GetCount is reached only when GetResults succeeded, so results is never used while unset.
    if (FAILED(dialog->GetResults(results.out())) || FAILED(results->GetCount(&count))) {
        return chosen;
    }
    for (DWORD i = 0; i < count; ++i) {
        Com<IShellItem> item;
        // An item that cannot be fetched or has no path is skipped, so the list can be shorter
        // than count.
        if (FAILED(results->GetItemAt(i, item.out()))) continue;
        if (auto path = file_system_path(item.get())) chosen.push_back(std::move(*path));
    }
    return chosen;
}

void show_startup_error(const std::string& title, const std::string& text) {
    // The widened temporaries live until the end of the full expression, thus for as long as the
    // box is open.
    MessageBoxW(nullptr, windows::widen(text).c_str(), windows::widen(title).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
}  // namespace platform

}  // namespace vyk
