// The system's light/dark preference: the desktop portal first, then GNOME's setting, else
// light. The portal is a small fake one on a private session bus.

#include "platform/theme.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

extern char** environ;

namespace vyk {

namespace {

// GDBus checks calls and replies against this description: a method not listed here is answered
// with an error, and the reply to Read must be a single variant.
constexpr const char* PORTAL_XML = R"(<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/><arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
  </interface>
</node>)";

// A session bus listening at `address` that starts no services: the system's session
// configuration names the installed service folders, so a real desktop portal would be started
// by activation and answer for the fake one (or for the absent one).
std::string bus_config(const std::string& address) {
    return R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>)" +
           address + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

// A session bus of its own, with a portal that answers one color-scheme value (or no portal),
// served on a thread of its own so the preference can be asked synchronously.
class FakePortal {
  public:
    FakePortal(const TempDir& dir, std::optional<std::uint32_t> color_scheme)
        : color_scheme_(color_scheme) {
        address_ = "unix:path=" + (dir / "bus").string();
        const std::string config_path = (dir / "bus.conf").string();
        std::ofstream(config_path) << bus_config(address_);
        const std::string config = "--config-file=" + config_path;
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(config.c_str()),
                        const_cast<char*>("--nofork"), const_cast<char*>("--nopidfile"), nullptr};
        posix_spawn_file_actions_t quiet;  // the daemon complains about its fd limit
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&daemon_, "dbus-daemon", &quiet, nullptr, argv, environ) != 0) daemon_ = 0;
        posix_spawn_file_actions_destroy(&quiet);
        for (int i = 0; i < 200 && !std::filesystem::exists(dir / "bus"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Made before the server thread starts, so both threads see them from the start.
        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, FALSE);
        server_ = std::thread([this] { serve(); });
        std::unique_lock lock(mutex_);
        ready_.wait_for(lock, std::chrono::seconds(5), [this] { return started_; });
    }
    ~FakePortal() {
        // The quit runs inside the loop, so it also ends a loop that has not begun to run yet.
        GSource* quit = g_idle_source_new();
        g_source_set_callback(
            quit,
            [](gpointer loop) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return gboolean(G_SOURCE_REMOVE);
            },
            loop_, nullptr);
        g_source_attach(quit, context_);
        g_source_unref(quit);
        if (server_.joinable()) server_.join();
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
        if (daemon_ > 0) {
            kill(daemon_, SIGTERM);
            waitpid(daemon_, nullptr, 0);
        }
    }
    const std::string& address() const { return address_; }
    bool serving() const { return serving_; }

  private:
    // Runs on the server thread: connects, publishes the portal if there is a value to answer,
    // reports to the constructor, then handles calls until the destructor ends the loop.
    void serve() {
        // GDBus delivers method calls to the context that is the thread's default when the object
        // is registered. Without this they would go to the global context, which nobody runs here.
        g_main_context_push_thread_default(context_);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        serving_ = bus != nullptr;
        if (bus && color_scheme_) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(PORTAL_XML, nullptr);
            static const GDBusInterfaceVTable vtable = {
                [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                   GVariant*, GDBusMethodInvocation* invocation, gpointer self) {
                    // The requested namespace and key are ignored: each Read gets the same value.
                    // It is wrapped in two variants, so a scheme of 1 is sent as (<<uint32 1>>).
                    const auto scheme = *static_cast<FakePortal*>(self)->color_scheme_;
                    g_dbus_method_invocation_return_value(
                        invocation,
                        g_variant_new("(v)", g_variant_new_variant(g_variant_new_uint32(scheme))));
                },
                nullptr,
                nullptr,
                {}};
            // Registered before the name is requested, so a caller that can find the name also
            // finds the object behind it.
            g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop",
                                              node->interfaces[0], &vtable, this, nullptr, nullptr);
            GVariant* owned = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 0u), nullptr,
                G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
            serving_ = owned != nullptr;
            if (owned) g_variant_unref(owned);
            g_dbus_node_info_unref(node);
        }
        {
            // serving_ is written before started_ is set under the lock, so the constructor's
            // thread sees its final value once the wait succeeds.
            std::lock_guard lock(mutex_);
            started_ = true;
        }
        ready_.notify_all();
        // Without a connection the loop is not run and the thread simply ends, so the destructor's
        // join does not hang.
        if (bus) g_main_loop_run(loop_);
        if (bus) g_object_unref(bus);
        g_main_context_pop_thread_default(context_);
    }

    // Without a value the bus runs but no portal is published, and serving_ then means only that
    // the connection was made.
    std::optional<std::uint32_t> color_scheme_;
    std::string address_;
    pid_t daemon_ = 0;
    std::thread server_;
    std::mutex mutex_;
    std::condition_variable ready_;
    bool started_ = false;
    bool serving_ = false;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
};

// Whether the bus at `address` would start a program for the portal's name when it is called.
bool portal_activatable(const std::string& address) {
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!bus) return false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 2000,
        nullptr, nullptr);
    bool found = false;
    if (reply) {
        GVariantIter* names = nullptr;
        g_variant_get(reply, "(as)", &names);
        for (const gchar* name = nullptr; g_variant_iter_next(names, "&s", &name);)
            found = found || std::string_view(name) == "org.freedesktop.portal.Desktop";
        g_variant_iter_free(names);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return found;
}

// GNOME's setting, kept in this process's memory settings backend.
void set_gnome_color_scheme(const char* value) {
    // GLib aborts the whole process when the schema is missing, so tests call
    // gnome_schema_installed() first and skip if it is not there.
    GSettings* settings = g_settings_new("org.gnome.desktop.interface");
    g_settings_set_string(settings, "color-scheme", value);
    g_object_unref(settings);
}

bool gnome_schema_installed() {
    GSettingsSchema* schema = g_settings_schema_source_lookup(
        g_settings_schema_source_get_default(), "org.gnome.desktop.interface", TRUE);
    if (schema) g_settings_schema_unref(schema);
    return schema != nullptr;
}

// Each test starts with no reachable bus: the address names a socket that does not exist and the
// runtime folder is unset. The settings in memory outlast a single test, so each test that changes
// them puts "default" back at its end.
class SystemTheme : public ::testing::Test {
  protected:
    void SetUp() override {
        // This has to come before the first use of GSettings, which picks its backend once per
        // process.
        env_.set("GSETTINGS_BACKEND", "memory").unset("XDG_RUNTIME_DIR");
        env_.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir_ / "no-bus").string());
    }
    TempDir dir_;
    ScopedEnv env_;
};

TEST_F(SystemTheme, ThePortalDecidesWhenItAnswers) {
    if (!gnome_schema_installed()) GTEST_SKIP() << "GNOME's interface settings are not installed";
    // GNOME's setting says dark, so the light answer below can only have come from the portal.
    set_gnome_color_scheme("prefer-dark");
    {
        FakePortal portal(dir_, 2);  // prefers light
        ASSERT_TRUE(portal.serving());
        env_.set("DBUS_SESSION_BUS_ADDRESS", portal.address());
        EXPECT_FALSE(platform::system_prefers_dark());
    }
    {
        // Found without an announced address: the bus socket of the runtime folder.
        TempDir runtime;
        // The portal is declared after its folder and so destroyed before it: the daemon has ended
        // by the time the folder with its socket goes.
        FakePortal portal(runtime, 1);  // prefers dark
        ASSERT_TRUE(portal.serving());
        env_.unset("DBUS_SESSION_BUS_ADDRESS").set("XDG_RUNTIME_DIR", runtime.path().string());
        EXPECT_TRUE(platform::system_prefers_dark());
    }
    set_gnome_color_scheme("default");
}

TEST_F(SystemTheme, WithoutAPortalGnomesSettingDecidesElseLight) {
    if (!gnome_schema_installed()) GTEST_SKIP() << "GNOME's interface settings are not installed";
    EXPECT_FALSE(platform::system_prefers_dark());
    set_gnome_color_scheme("prefer-dark");
    EXPECT_TRUE(platform::system_prefers_dark());
    set_gnome_color_scheme("prefer-light");
    EXPECT_FALSE(platform::system_prefers_dark());
    set_gnome_color_scheme("default");
}

TEST_F(SystemTheme, ABusWithoutAPortalIsNoAnswer) {
    if (!gnome_schema_installed()) GTEST_SKIP() << "GNOME's interface settings are not installed";
    // A bus on which nobody owns the portal's name: the call fails at once and GNOME's setting
    // is asked instead.
    FakePortal bus_only(dir_, std::nullopt);
    ASSERT_TRUE(bus_only.serving());
    // An installed desktop portal is not started on it, so it cannot answer instead.
    ASSERT_FALSE(portal_activatable(bus_only.address()));
    env_.set("DBUS_SESSION_BUS_ADDRESS", bus_only.address());
    set_gnome_color_scheme("prefer-dark");
    EXPECT_TRUE(platform::system_prefers_dark());
    set_gnome_color_scheme("default");
}

}  // namespace

}  // namespace vyk
