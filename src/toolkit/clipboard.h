#pragma once
// The clipboard as the GUI library reads it: pasted text passes through the program's own UTF-8
// decoder first. The GUI library's decoder takes the byte after an invalid lead byte along with
// it (pasting "a\xC3(b" would lose the "("); ours turns each invalid sequence into U+FFFD and
// keeps every valid character.

#include <string>

struct ImGuiIO;

namespace vyk {

class ClipboardFilter {
  public:
    // Stands between the GUI library and the clipboard functions `io` has now; they are put
    // back when the filter goes.
    explicit ClipboardFilter(ImGuiIO& io);
    ~ClipboardFilter();
    ClipboardFilter(const ClipboardFilter&) = delete;
    ClipboardFilter& operator=(const ClipboardFilter&) = delete;

  private:
    static const char* get_text(void* filter);
    static void set_text(void* filter, const char* text);

    ImGuiIO& io_;
    const char* (*get_)(void*);
    void (*set_)(void*, const char*);
    void* data_;
    std::string text_;  // the last text handed to the GUI library, valid until the next
};

}  // namespace vyk
