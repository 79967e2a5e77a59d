/*
 * An image in memory is uploaded as an OpenGL texture and wrapped in an object that owns the
 * texture's GL name. Grey images stay at one channel where the context can swizzle channels, and
 * are expanded to three otherwise. The GL context must be current on the calling thread, both for
 * creating a texture and for dropping its last reference while the renderer is alive.
 */
#include "toolkit/gl_texture.h"

#include <GLFW/glfw3.h>

#include <cstdint>
#include <vector>

namespace vyk {

// Names of OpenGL 3 that an OpenGL 1.1 header may lack; the functions are all 1.1.
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_R8
#define GL_R8 0x8229
#endif
#ifndef GL_TEXTURE_SWIZZLE_RGBA
#define GL_TEXTURE_SWIZZLE_RGBA 0x8E46
#endif

namespace {

class GlTexture final : public Texture {
  public:
    GlTexture(std::string name, GLuint id, std::uint32_t width, std::uint32_t height,
              std::shared_ptr<const bool> renderer_alive)
        : name_(std::move(name)),
          id_(id),
          width_(width),
          height_(height),
          renderer_alive_(std::move(renderer_alive)) {}
    ~GlTexture() override {
        // The flag is read at destruction, not at creation, so a texture that outlives the
        // renderer makes no GL call. The pointer itself must not be null.
        if (*renderer_alive_) glDeleteTextures(1, &id_);
    }
    // The GL name widened to pointer size, not an address: it must be cast back to an integer and
    // never dereferenced.
    void* id() const override { return reinterpret_cast<void*>(std::uintptr_t(id_)); }
    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    const std::string& name() const override { return name_; }

  private:
    std::string name_;
    GLuint id_;
    std::uint32_t width_, height_;
    std::shared_ptr<const bool> renderer_alive_;
};

// The two formats glTexImage2D needs: how the GPU stores the texture, and which channels the
// samples in memory hold.
struct GlFormat {
    GLint internal;
    GLenum pixels;
};

// Channel swizzling came with OpenGL 3.3; older contexts may have it as an extension.
bool grey_swizzle_available() {
    GLFWwindow* context = glfwGetCurrentContext();
    const int major = glfwGetWindowAttrib(context, GLFW_CONTEXT_VERSION_MAJOR);
    const int minor = glfwGetWindowAttrib(context, GLFW_CONTEXT_VERSION_MINOR);
    // A 4.0 context passes by its major version although its minor one is below 3; a 3.2 context
    // depends on the extension.
    return major > 3 || (major == 3 && minor >= 3) ||
           glfwExtensionSupported("GL_ARB_texture_swizzle") == GLFW_TRUE;
}

// Triples the sample count and keeps the order: 10, 200 becomes 10, 10, 10, 200, 200, 200.
std::vector<std::uint8_t> grey_as_rgb(const PageImage& image) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(image.samples.size() * 3);
    for (std::uint8_t value : image.samples)
        rgb.insert(rgb.end(), {value, value, value});
    return rgb;
}

}  // namespace

UiTexture make_gl_texture(const std::string& name, const PageImage& image,
                          std::shared_ptr<const bool> renderer_alive) {
    GlFormat format;
    switch (image.format) {
        case PixelFormat::Gray8:
            format = {GL_R8, GL_RED};
            break;
        case PixelFormat::Rgb8:
            format = {GL_RGB8, GL_RGB};
            break;
        case PixelFormat::Rgba8:
            format = {GL_RGBA8, GL_RGBA};
            break;
        default:
            // Leaving before glGenTextures means there is no texture name to give back.
            return nullptr;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The default minifying filter expects mipmaps, and only level 0 is uploaded, so without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const std::uint8_t* samples = image.samples.data();
    // Declared outside the branches because samples may point into it until glTexImage2D has
    // copied the data.
    std::vector<std::uint8_t> expanded;
    if (image.format == PixelFormat::Gray8 && grey_swizzle_available()) {
        // One channel on the GPU, drawn as opaque grey.
        const GLint grey[] = {GL_RED, GL_RED, GL_RED, GL_ONE};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, grey);
    } else if (image.format == PixelFormat::Gray8) {
        // Without swizzling a one-channel texture would be drawn red: three equal channels.
        expanded = grey_as_rgb(image);
        samples = expanded.data();
        format = {GL_RGB8, GL_RGB};
    }
    // With the default alignment of 4, an RGB row 5 pixels wide would be read as 16 bytes instead
    // of 15, shifting each following row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows are packed without padding
    glTexImage2D(GL_TEXTURE_2D, 0, format.internal, GLsizei(image.width), GLsizei(image.height), 0,
                 format.pixels, GL_UNSIGNED_BYTE, samples);
    glBindTexture(GL_TEXTURE_2D, 0);
    return std::make_shared<GlTexture>(name, id, image.width, image.height,
                                       std::move(renderer_alive));
}

}  // namespace vyk
