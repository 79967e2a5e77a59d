#pragma once
// The GUI library's storage for a whole GUI context rather than one window: that of the fallback
// window that every frame begins in, and that lives as long as the context. What the layout
// remembers across windows and frames is kept there, so that each context has its own and
// nothing of it is static.

#include <imgui.h>

namespace vyk {

// None before the context's first frame.
ImGuiStorage* context_storage();

// The key of `name` in that storage, the same from every window.
ImGuiID context_key(const char* name);

}  // namespace vyk
