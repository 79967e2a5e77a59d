#include "toolkit/window.h"

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "dialogs/dialogs.h"
#include "platform/theme.h"
#include "toolkit/cursor_images.h"
#include "toolkit/keyboard_layout.h"
#include "toolkit/pointer.h"
#include "toolkit/scale.h"
#include "toolkit/visuals.h"
#include "toolkit/window_backend.h"
#include "toolkit/window_desktop.h"
#include "toolkit/window_size.h"
#include "toolkit/window_system.h"

namespace vyk {

namespace {

// Frames drawn after the last input: the GUI library shows some results of an input (hover
// after a move, a window that sizes itself to new content) one or two frames late.
constexpr int SETTLE_FRAMES = 3;

std::string& last_glfw_error() {
    static std::string error;
    return error;
}

void remember_glfw_error(int, const char* description) {
    last_glfw_error() = description ? description : "";
}

std::unexpected<std::string> failure(const char* what) {
    return std::unexpected(last_glfw_error().empty()
                               ? std::string(what)
                               : std::string(what) + ": " + last_glfw_error());
}

WindowBackend& backend_of(GLFWwindow* window) {
    return *static_cast<WindowBackend*>(glfwGetWindowUserPointer(window));
}

// Every input wakes the loop for a few frames. The GUI library's own callbacks are installed
// after these and call them on.
void install_input_callbacks(GLFWwindow* window) {
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int) { backend_of(w).note_input(); });
    glfwSetCursorEnterCallback(window, [](GLFWwindow* w, int entered) {
        WindowBackend& backend = backend_of(w);
        if (!entered) backend.input().add_pointer_leave();
        backend.note_input();
    });
    glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) { backend_of(w).note_input(); });
    glfwSetFramebufferSizeCallback(window,
                                   [](GLFWwindow* w, int, int) { backend_of(w).note_input(); });
    glfwSetWindowCloseCallback(window, [](GLFWwindow* w) { backend_of(w).note_input(); });
    glfwSetWindowContentScaleCallback(
        window, [](GLFWwindow* w, float, float) { backend_of(w).note_input(); });
    glfwSetDropCallback(window, [](GLFWwindow* w, int count, const char** paths) {
        WindowBackend& backend = backend_of(w);
        for (int i = 0; i < count; ++i) {
            // GLFW hands over UTF-8; the path type converts it to the system's encoding.
            backend.add_dropped_file(
                std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(paths[i]))));
        }
        backend.note_input();
    });
}

// The pointer, the buttons, the wheel, the keys and the typed characters go through the input
// queue instead of the GUI library's callbacks, which these replace: the queue hands them over
// in order. Printable keys are reported as their layout gives them.
void install_queued_input(GLFWwindow* window) {
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
        WindowBackend& backend = backend_of(w);
        backend.input().add_pointer_move(ImVec2(float(x), float(y)));
        backend.note_input();
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        WindowBackend& backend = backend_of(w);
        backend.input().add_button(button, action == GLFW_PRESS);
        backend.note_input();
    });
    glfwSetScrollCallback(window, [](GLFWwindow* w, double x, double y) {
        WindowBackend& backend = backend_of(w);
        backend.input().add_wheel(float(x), float(y));
        backend.note_input();
    });
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int scancode, int action, int) {
        WindowBackend& backend = backend_of(w);
        backend.input().add_key(layout_key_code(key, scancode, action), action != GLFW_RELEASE);
        backend.note_input();
    });
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned codepoint) {
        WindowBackend& backend = backend_of(w);
        backend.input().add_character(codepoint);
        backend.note_input();
    });
}

// An OpenGL context the GUI library's OpenGL 3 renderer can draw with, and the version of the
// shading language its shaders are then written in.
struct GlContextKind {
    int major, minor;
    bool core;
    const char* glsl_version;
};

// The best first. Virtual machines with a basic display adapter and older drivers stop at 3.0
// or 3.2; the renderer's loader needs 3.0 at least.
constexpr std::array<GlContextKind, 3> GL_CONTEXT_KINDS = {{
    {3, 3, true, "#version 330 core"},
    {3, 2, true, "#version 150"},
    {3, 0, false, "#version 130"},
}};

// Created in points: the window library scales the size to the monitor the window opens on,
// and on Windows it keeps the size in points when the window moves to a monitor of another
// scale (the pixel size would stay otherwise).
GLFWwindow* create_window(const WindowOptions& options, const GlContextKind& kind) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, kind.major);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, kind.minor);
    if (kind.core) {
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown once its options are in place
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_FOCUS_ON_SHOW, options.activate ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, options.app_id.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, options.app_id.c_str());
    return glfwCreateWindow(int(options.inner_width_pt), int(options.inner_height_pt),
                            options.title.c_str(), nullptr, nullptr);
}

struct CreatedWindow {
    GLFWwindow* window = nullptr;
    const char* glsl_version = nullptr;
};

// The window with the best context the system gives; none when it gives none of them.
CreatedWindow create_window(const WindowOptions& options) {
    for (const GlContextKind& kind : GL_CONTEXT_KINDS) {
        if (GLFWwindow* window = create_window(options, kind)) {
            return {window, kind.glsl_version};
        }
    }
    return {};
}

// The window's content scale as the system reports it, 1 when it reports none.
float window_content_scale(GLFWwindow* window) {
    float scale = 1, unused = 1;
    glfwGetWindowContentScale(window, &scale, &unused);
    return scale > 0 ? scale : 1.0f;
}

// The monitor under the window's centre, else the primary one; none without monitors.
GLFWmonitor* monitor_of(GLFWwindow* window) {
    int x = 0, y = 0, width = 0, height = 0;
    glfwGetWindowPos(window, &x, &y);
    glfwGetWindowSize(window, &width, &height);
    const int centre_x = x + width / 2, centre_y = y + height / 2;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        int left = 0, top = 0;
        glfwGetMonitorPos(monitors[i], &left, &top);
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (mode && centre_x >= left && centre_x < left + mode->width && centre_y >= top &&
            centre_y < top + mode->height) {
            return monitors[i];
        }
    }
    return glfwGetPrimaryMonitor();
}

// The largest inner size the window's monitor has room for: its work area (without task bars
// and docks) less the window's frame.
PixelSize inner_room(GLFWwindow* window) {
    GLFWmonitor* monitor = monitor_of(window);
    if (!monitor) return UNBOUNDED_ROOM;
    int x = 0, y = 0, width = 0, height = 0;
    glfwGetMonitorWorkarea(monitor, &x, &y, &width, &height);
    if (width <= 0 || height <= 0) return UNBOUNDED_ROOM;
    int left = 0, top = 0, right = 0, bottom = 0;
    glfwGetWindowFrameSize(window, &left, &top, &right, &bottom);
    return {width - left - right, height - top - bottom};
}

// The smallest inner size, in pixels of the given scale, within the room of the monitor.
void apply_size_limits(GLFWwindow* window, const WindowOptions& options, float scale) {
    const PixelSize minimum = pixels_within(options.min_inner_width_pt, options.min_inner_height_pt,
                                            scale, inner_room(window));
    glfwSetWindowSizeLimits(window, minimum.width, minimum.height, GLFW_DONT_CARE, GLFW_DONT_CARE);
}

PixelSize window_size(GLFWwindow* window) {
    PixelSize size;
    glfwGetWindowSize(window, &size.width, &size.height);
    return size;
}

void apply_window_options(GLFWwindow* window, const WindowOptions& options, float scale) {
    const PixelSize first =
        pixels_within(options.inner_width_pt, options.inner_height_pt, scale, inner_room(window));
    glfwSetWindowSize(window, first.width, first.height);
    apply_size_limits(window, options, scale);
    if (options.icon.width > 0 &&
        options.icon.rgba.size() >= std::size_t(options.icon.width) * options.icon.height * 4) {
        GLFWimage icon{int(options.icon.width), int(options.icon.height),
                       const_cast<unsigned char*>(options.icon.rgba.data())};
        glfwSetWindowIcon(window, 1, &icon);
    }
    set_opening_hints(window, options.always_below, !options.activate);
}

// Sleeps until there is something to draw: input, a repaint request or a repaint deadline.
void wait_for_work(WindowBackend& backend, bool frames_owed) {
    if (frames_owed) {
        glfwPollEvents();
        return;
    }
    const auto next = backend.schedule().next();
    if (!next) {
        glfwWaitEvents();
        return;
    }
    const std::chrono::duration<double> wait = *next - RepaintSchedule::Clock::now();
    if (wait.count() <= 0) {
        glfwPollEvents();
    } else {
        glfwWaitEventsTimeout(wait.count());
    }
}

// The pointer cursors the GUI library has none of: the window library's standard crosshair and
// text cursors, and hands of our own.
class PointerCursors {
  public:
    explicit PointerCursors(float scale) {
        const auto pixel_scale = std::uint32_t(std::max(1.0f, std::round(scale)));
        cursors_[std::size_t(vyk::PointerCursor::Crosshair)] =
            glfwCreateStandardCursor(GLFW_CROSSHAIR_CURSOR);
        cursors_[std::size_t(vyk::PointerCursor::Text)] =
            glfwCreateStandardCursor(GLFW_IBEAM_CURSOR);
        cursors_[std::size_t(vyk::PointerCursor::Grab)] = make(vyk::grab_cursor_image(pixel_scale));
        cursors_[std::size_t(vyk::PointerCursor::Grabbing)] =
            make(vyk::grabbing_cursor_image(pixel_scale));
    }
    ~PointerCursors() {
        for (GLFWcursor* cursor : cursors_) {
            if (cursor) glfwDestroyCursor(cursor);
        }
    }
    PointerCursors(const PointerCursors&) = delete;
    PointerCursors& operator=(const PointerCursors&) = delete;

    // After a frame: the cursor it asked for, or else the GUI library's own from the next frame
    // on. A cursor the window system cannot make leaves the GUI library's in place.
    void apply(GLFWwindow* window) const {
        ImGuiIO& io = ImGui::GetIO();
        GLFWcursor* wanted = cursors_[std::size_t(vyk::pointer_cursor())];
        if (wanted == nullptr) {
            io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
            return;
        }
        io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
        glfwSetCursor(window, wanted);
    }

  private:
    static GLFWcursor* make(const vyk::CursorImage& image) {
        GLFWimage glfw_image{int(image.width), int(image.height),
                             const_cast<unsigned char*>(image.rgba.data())};
        return glfwCreateCursor(&glfw_image, int(image.hot_x), int(image.hot_y));
    }

    std::array<GLFWcursor*, 5> cursors_{};
};

class FrameLoop {
  public:
    FrameLoop(GLFWwindow* window, const WindowOptions& options, WindowBackend& backend,
              Visuals& visuals)
        : window_(window),
          options_(options),
          backend_(backend),
          visuals_(visuals),
          cursors_(std::make_unique<PointerCursors>(visuals.content_scale())) {}

    void run(AppCallbacks& app, const UiContext& ui) {
        int settle = SETTLE_FRAMES;  // the first frames are owed to the window's appearance
        while (!glfwWindowShouldClose(window_)) {
            wait_for_work(backend_, settle > 0);
            // Input still queued is owed frames as if it came now.
            if (backend_.take_input() || backend_.input().waiting()) settle = SETTLE_FRAMES;
            const bool due = backend_.schedule().take_due(RepaintSchedule::Clock::now());
            if (!due && settle == 0) continue;
            if (settle > 0) --settle;
            draw_frame(app, ui);
            if (visuals_.fonts_outdated()) settle = std::max(settle, 1);
        }
    }

  private:
    // A window moved to a monitor of another scale: sizes in points follow it, and the style,
    // the fonts, the icons and the cursors are made anew at the new scale. The window keeps its
    // size in points; the window library's own resize of it may have been held back by the
    // minimum size of the old scale, which is larger when the new scale is smaller.
    void follow_content_scale() {
        const float old_scale = visuals_.content_scale();
        const float scale = window_content_scale(window_);
        if (scale == old_scale) return;
        visuals_.set_content_scale(scale);
        cursors_ = std::make_unique<PointerCursors>(scale);
        apply_size_limits(window_, options_, scale);
        if (glfwGetWindowAttrib(window_, GLFW_MAXIMIZED) ||
            glfwGetWindowAttrib(window_, GLFW_ICONIFIED) || last_size_.width == 0) {
            return;
        }
        const PixelSize kept =
            size_kept_in_points(last_size_, old_scale, scale, inner_room(window_));
        if (window_size(window_) != kept) glfwSetWindowSize(window_, kept.width, kept.height);
    }

    void draw_frame(AppCallbacks& app, const UiContext& ui) {
        backend_.begin_frame();
        follow_content_scale();
        if (visuals_.begin_frame() && renderer_started_) {
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
        }
        if (frame_dark_ != visuals_.dark()) {
            frame_dark_ = visuals_.dark();
            set_frame_theme(window_, visuals_.dark());
        }
        ImGui_ImplOpenGL3_NewFrame();  // uploads the font atlas on its first call
        renderer_started_ = true;
        ImGui_ImplGlfw_NewFrame();
        backend_.input().begin_frame(ImGui::GetIO());
        ImGui::NewFrame();

        app.apply_job_messages(ui);
        app.build_frame_ui(ui);
        cursors_->apply(window_);

        ImGui::Render();
        backend_.input().end_frame();
        int width = 0, height = 0;
        glfwGetFramebufferSize(window_, &width, &height);
        glViewport(0, 0, width, height);
        const ImVec4 background = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
        glClearColor(background.x, background.y, background.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        backend_.deliver_captures();
        glfwSwapBuffers(window_);
        last_size_ = window_size(window_);
    }

    GLFWwindow* window_;
    const WindowOptions& options_;
    WindowBackend& backend_;
    Visuals& visuals_;
    std::unique_ptr<PointerCursors> cursors_;
    bool renderer_started_ = false;
    PixelSize last_size_;  // at the content scale of the frame drawn last
    std::optional<bool> frame_dark_;
};

// Everything that lives exactly as long as the window, torn down in the reverse order.
struct GlfwSession {
    bool ok = glfwInit() == GLFW_TRUE;
    ~GlfwSession() {
        if (ok) glfwTerminate();
    }
};
struct WindowHandle {
    GLFWwindow* window;
    ~WindowHandle() {
        if (window) glfwDestroyWindow(window);
    }
};
struct ImGuiSession {
    ImGuiSession() { ImGui::CreateContext(); }
    ~ImGuiSession() { ImGui::DestroyContext(); }
};

}  // namespace

Result<void> run_toolkit(const WindowOptions& options, AppFactory create_app) {
    glfwSetErrorCallback(remember_glfw_error);
    GlfwSession glfw;
    if (!glfw.ok) return failure("the window system cannot be used");

    const CreatedWindow created = create_window(options);
    WindowHandle handle{created.window};
    if (!handle.window) return failure("the window cannot be created");
    GLFWwindow* window = handle.window;
    const float scale = window_content_scale(window);
    apply_window_options(window, options, scale);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    ImGuiSession imgui;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the window layout is stored between runs
    io.LogFilename = nullptr;
    // Frames stop while nothing happens, so a blinking text cursor could stop in its dark phase.
    io.ConfigInputTextCursorBlink = false;

    std::shared_ptr<WindowBackend> backend;
    const bool system_dark = platform::system_prefers_dark();
    Visuals visuals(scale, system_dark,
                    [&backend](const std::string& name, const PageImage& image) {
                        return backend->load_texture(name, image);
                    });
    backend = std::make_shared<WindowBackend>(window, visuals);
    glfwSetWindowUserPointer(window, backend.get());
    install_input_callbacks(window);
    if (!ImGui_ImplGlfw_InitForOpenGL(window, true))
        return failure("the window's input cannot be read");
    install_queued_input(window);
    install_input_method_placement(window);
    if (!ImGui_ImplOpenGL3_Init(created.glsl_version)) {
        ImGui_ImplGlfw_Shutdown();
        return failure("the OpenGL 3 renderer cannot be started");
    }
    const UiContext ui(backend);

    // The frame follows the theme from the first frame on; until then the system's.
    set_frame_theme(window, system_dark);
    own_file_dialogs(window);
    glfwShowWindow(window);
    {
        std::unique_ptr<AppCallbacks> app = create_app(ui);
        FrameLoop(window, options, *backend, visuals).run(*app, ui);
    }  // the application and its textures go while the renderer exists
    visuals.release_textures();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    backend->detach();
    platform::set_dialog_owner(0);
    return {};
}

}  // namespace vyk
