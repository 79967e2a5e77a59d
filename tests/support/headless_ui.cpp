/*
 * Drives whole ImGui frames from a test. The pointer, key and text calls only queue events;
 * widgets see them once frame() lets the queue write into the IO state, ahead of the caller's
 * build function running between NewFrame and Render. Theme, styles and SVG loader are read from
 * the recording backend at the start of a frame, so a change made while building shows in the next
 * one.
 */
#include "support/headless_ui.h"

#include <GLFW/glfw3.h>

#include <cfloat>
#include <string>

namespace vyk {

namespace {

// The key map the GLFW input backend installs, so that widgets read keys by GLFW code here too.
void map_keys_as_glfw(ImGuiIO& io) {
    io.KeyMap[ImGuiKey_Tab] = GLFW_KEY_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = GLFW_KEY_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = GLFW_KEY_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = GLFW_KEY_UP;
    io.KeyMap[ImGuiKey_DownArrow] = GLFW_KEY_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = GLFW_KEY_PAGE_UP;
    io.KeyMap[ImGuiKey_PageDown] = GLFW_KEY_PAGE_DOWN;
    io.KeyMap[ImGuiKey_Home] = GLFW_KEY_HOME;
    io.KeyMap[ImGuiKey_End] = GLFW_KEY_END;
    io.KeyMap[ImGuiKey_Insert] = GLFW_KEY_INSERT;
    io.KeyMap[ImGuiKey_Delete] = GLFW_KEY_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = GLFW_KEY_BACKSPACE;
    io.KeyMap[ImGuiKey_Space] = GLFW_KEY_SPACE;
    io.KeyMap[ImGuiKey_Enter] = GLFW_KEY_ENTER;
    io.KeyMap[ImGuiKey_Escape] = GLFW_KEY_ESCAPE;
    io.KeyMap[ImGuiKey_KeyPadEnter] = GLFW_KEY_KP_ENTER;
    io.KeyMap[ImGuiKey_A] = GLFW_KEY_A;
    io.KeyMap[ImGuiKey_C] = GLFW_KEY_C;
    io.KeyMap[ImGuiKey_V] = GLFW_KEY_V;
    io.KeyMap[ImGuiKey_X] = GLFW_KEY_X;
    io.KeyMap[ImGuiKey_Y] = GLFW_KEY_Y;
    io.KeyMap[ImGuiKey_Z] = GLFW_KEY_Z;
}

}  // namespace

// ImGui makes a new context current only if none is yet, so the GetIO calls here reach this
// object's context as long as no other context is alive.
HeadlessUi::HeadlessUi(ImVec2 display_size) : context_(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = display_size;
    // A fixed step ties time to the number of frames, not to the machine: ImGui's default
    // double-click time of 0.30 s is 18 frames.
    io.DeltaTime = 1.0f / 60.0f;
    io.ConfigInputTextCursorBlink = false;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);  // the pointer is outside until a test moves it
    // As the window's OpenGL 3 renderer: a draw list may hold more than 65536 vertices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    map_keys_as_glfw(io);
    // Textures of the visuals (the icons) are made by the backend too, so tests can count them.
    visuals_ = std::make_unique<Visuals>(
        1.0f, false,
        [backend = recording_.backend](const std::string& name, const PageImage& image) {
            return backend->load_texture(name, image);
        });
}

HeadlessUi::~HeadlessUi() {
    // Members are destroyed only after this body, so the visuals are released by hand while the
    // context still exists.
    visuals_.reset();
    ImGui::DestroyContext(context_);
}

void HeadlessUi::frame(const Build& build) {
    RecordingBackend& recorded = backend();
    if (recorded.styles_set) visuals_->set_styles(recorded.light, recorded.dark);
    if (recorded.svg_loader_installed) visuals_->install_svg_loader();
    visuals_->set_theme_preference(recorded.dark_now ? ThemePreference::Dark
                                                     : ThemePreference::Light);
    if (visuals_->begin_frame()) {
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // Fetching the pixels builds the atlas if it isn't built yet, which NewFrame insists on;
        // the pixels themselves are dropped.
        io().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        io().Fonts->SetTexID(io().Fonts);  // any id: nothing is ever uploaded
    }
    // Must precede NewFrame, which works out clicks and key presses from this IO state.
    input_.begin_frame(io());
    ImGui::NewFrame();
    if (build) build();
    ImGui::Render();
    input_.end_frame();
}

void HeadlessUi::frames(int count, const Build& build) {
    for (int i = 0; i < count; ++i)
        frame(build);
}

void HeadlessUi::move_pointer(ImVec2 position) {
    input_.add_pointer_move(position);
}
void HeadlessUi::press_pointer(int button) {
    input_.add_button(button, true);
}
void HeadlessUi::release_pointer(int button) {
    input_.add_button(button, false);
}

void HeadlessUi::click(ImVec2 position, const Build& build, int button) {
    move_pointer(position);
    press_pointer(button);
    frame(build);
    release_pointer(button);
    frame(build);
}

void HeadlessUi::key_down(int glfw_key) {
    input_.add_key(glfw_key, true);
}
void HeadlessUi::key_up(int glfw_key) {
    input_.add_key(glfw_key, false);
}

// By the left modifier keys, as a keyboard gives them.
void HeadlessUi::set_modifiers(KeyModifiers modifiers) {
    // Only differences from the last call are queued: going from Ctrl to Ctrl+Shift queues one
    // Shift press. A modifier sent through key_down() isn't tracked here.
    if (modifiers.ctrl != modifiers_.ctrl) input_.add_key(GLFW_KEY_LEFT_CONTROL, modifiers.ctrl);
    if (modifiers.shift != modifiers_.shift) input_.add_key(GLFW_KEY_LEFT_SHIFT, modifiers.shift);
    if (modifiers.alt != modifiers_.alt) input_.add_key(GLFW_KEY_LEFT_ALT, modifiers.alt);
    modifiers_ = modifiers;
}

// Modifiers are queued before the key and released after it, so the key arrives with them held.
// The last release also lifts modifiers that an earlier set_modifiers() left down.
void HeadlessUi::press_key(int glfw_key, KeyModifiers modifiers, const Build& build) {
    set_modifiers(modifiers);
    key_down(glfw_key);
    frame(build);
    key_up(glfw_key);
    set_modifiers({});
    frame(build);
}

void HeadlessUi::type_text(std::string_view utf8) {
    input_.add_text(utf8);
}

}  // namespace vyk
