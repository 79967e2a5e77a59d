/*
 * Puts itself in place of ImGui's clipboard callbacks for its lifetime, re-encoding text that is
 * pasted and passing copied text through unchanged.
 */
#include "toolkit/clipboard.h"

#include <imgui.h>

#include "i18n/utf8.h"

namespace vyk {

ClipboardFilter::ClipboardFilter(ImGuiIO& io)
    : io_(io),
      get_(io.GetClipboardTextFn),
      set_(io.SetClipboardTextFn),
      data_(io.ClipboardUserData) {
    io.GetClipboardTextFn = get_text;
    io.SetClipboardTextFn = set_text;
    // ImGui hands this pointer back to both static functions, which is how they find the filter.
    io.ClipboardUserData = this;
}

ClipboardFilter::~ClipboardFilter() {
    io_.GetClipboardTextFn = get_;
    io_.SetClipboardTextFn = set_;
    io_.ClipboardUserData = data_;
}

const char* ClipboardFilter::get_text(void* filter) {
    auto& self = *static_cast<ClipboardFilter*>(filter);
    // The saved function gets the user data saved with it, since `io` now holds the filter's.
    const char* text = self.get_ ? self.get_(self.data_) : nullptr;
    if (text == nullptr) return nullptr;
    self.text_ = encode_utf8(decode_utf8_lossy(text));
    return self.text_.c_str();
}

void ClipboardFilter::set_text(void* filter, const char* text) {
    auto& self = *static_cast<ClipboardFilter*>(filter);
    if (self.set_) self.set_(self.data_, text);
}

}  // namespace vyk
