/*
 * Looks the fallback window up by name on each call, so no pointer outlives its context.
 */
#include "toolkit/context_storage.h"

#include <imgui_internal.h>

namespace vyk {

ImGuiStorage* context_storage() {
    // FindWindowByName reads the current context, so it needs one.
    if (ImGui::GetCurrentContext() == nullptr) return nullptr;
    ImGuiWindow* fallback = ImGui::FindWindowByName("Debug##Default");
    return fallback ? &fallback->StateStorage : nullptr;
}

ImGuiID context_key(const char* name) {
    return ImHashStr(name);
}

}  // namespace vyk
