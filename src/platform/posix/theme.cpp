#include "platform/theme.h"

#include <gio/gio.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "platform/environment.h"

namespace vyk {

namespace {

using platform::environment_variable;

// A desktop portal answers at once or not at all; the window must not wait for it.
constexpr int PORTAL_TIMEOUT_MS = 300;

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
struct GFree {
    void operator()(void* memory) const { g_free(memory); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// The session bus's address: the one the session announces, else the usual socket of the user's
// runtime folder. GIO's own lookup would go on to launch a bus when there is none.
std::optional<std::string> session_bus_address() {
    if (const auto address = environment_variable("DBUS_SESSION_BUS_ADDRESS")) return address;
    const auto runtime = environment_variable("XDG_RUNTIME_DIR");
    if (!runtime || runtime->empty()) return std::nullopt;
    const std::filesystem::path socket = std::filesystem::path(*runtime) / "bus";
    std::error_code error;
    if (!std::filesystem::is_socket(socket, error)) return std::nullopt;
    std::unique_ptr<gchar, GFree> escaped(g_dbus_address_escape_value(socket.c_str()));
    return "unix:path=" + std::string(escaped.get());
}

// The portal's appearance setting: 1 prefers dark, 2 prefers light, 0 says nothing. The value
// comes wrapped in two variants.
std::optional<std::uint32_t> portal_color_scheme() {
    const auto address = session_bus_address();
    if (!address) return std::nullopt;
    const auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    std::unique_ptr<GDBusConnection, GObjectUnref> bus(
        g_dbus_connection_new_for_address_sync(address->c_str(), flags, nullptr, nullptr, nullptr));
    if (!bus) return std::nullopt;
    Variant reply(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
        "org.freedesktop.portal.Settings", "Read",
        g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, PORTAL_TIMEOUT_MS, nullptr, nullptr));
    g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
    if (!reply) return std::nullopt;
    Variant value(g_variant_get_child_value(reply.get(), 0));
    while (value && g_variant_is_of_type(value.get(), G_VARIANT_TYPE_VARIANT)) {
        value.reset(g_variant_get_variant(value.get()));
    }
    if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32)) return std::nullopt;
    return g_variant_get_uint32(value.get());
}

// GNOME's own setting, for desktops without a portal. Asked only when the schema is installed:
// GSettings ends the process for an unknown schema.
std::optional<std::string> gnome_color_scheme() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return std::nullopt;
    GSettingsSchema* schema =
        g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE);
    if (!schema) return std::nullopt;
    std::optional<std::string> scheme;
    if (g_settings_schema_has_key(schema, "color-scheme")) {
        std::unique_ptr<GSettings, GObjectUnref> settings(
            g_settings_new_full(schema, nullptr, nullptr));
        std::unique_ptr<gchar, GFree> value(g_settings_get_string(settings.get(), "color-scheme"));
        if (value) scheme = value.get();
    }
    g_settings_schema_unref(schema);
    return scheme;
}

}  // namespace

namespace platform {

bool system_prefers_dark() {
    if (const auto scheme = portal_color_scheme()) return *scheme == 1;
    if (const auto scheme = gnome_color_scheme()) return *scheme == "prefer-dark";
    return false;
}

}  // namespace platform

}  // namespace vyk
