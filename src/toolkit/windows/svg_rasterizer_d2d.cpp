/*
 * Draws an SVG text with Direct2D into a WIC bitmap in memory and returns it as straight-alpha
 * RGBA, with the prerendered icons as the fallback. The first time Direct2D turns out to lack its
 * SVG interface, a flag for the whole process is set, and from then on built-in icons are looked
 * up before Direct2D is tried. Other drawings still go to Direct2D and return its error. Each
 * drawing sets up its own factories, bitmap and render target; nothing but the flag is kept
 * between calls.
 */
#include <windows.h>
// The Direct2D, imaging and shell headers need windows.h first.
#include <d2d1_1.h>
#include <shlwapi.h>
#include <wincodec.h>

#include <atomic>
#include <cstdio>

#include "platform/windows/com.h"
#include "toolkit/svg_rasterizer.h"
#include "toolkit/windows/prerendered_icons.h"

namespace vyk {

namespace {
using platform::Com;

// Direct2D draws SVG since Windows 10 version 1703, through ID2D1DeviceContext5. The
// compiler's headers stop at ID2D1DeviceContext, so the two methods used here are declared
// at their places in the interface: after the 3 + 11 + 2 + 7 methods that
// ID2D1DeviceContext1 to ID2D1DeviceContext4 add.
struct SvgDocument : ID2D1Resource {};

// Calls go through the position of a method in the virtual table, so the number and order of these
// declarations matter, while the placeholders' signatures do not, as they are never called. The 23
// placeholders, 00 to 22, are the sum of the methods counted above; one more or one fewer would
// make the two real calls land on other methods.
struct SvgDeviceContext : ID2D1DeviceContext {
    virtual void STDMETHODCALLTYPE unused_00() = 0;
    virtual void STDMETHODCALLTYPE unused_01() = 0;
    virtual void STDMETHODCALLTYPE unused_02() = 0;
    virtual void STDMETHODCALLTYPE unused_03() = 0;
    virtual void STDMETHODCALLTYPE unused_04() = 0;
    virtual void STDMETHODCALLTYPE unused_05() = 0;
    virtual void STDMETHODCALLTYPE unused_06() = 0;
    virtual void STDMETHODCALLTYPE unused_07() = 0;
    virtual void STDMETHODCALLTYPE unused_08() = 0;
    virtual void STDMETHODCALLTYPE unused_09() = 0;
    virtual void STDMETHODCALLTYPE unused_10() = 0;
    virtual void STDMETHODCALLTYPE unused_11() = 0;
    virtual void STDMETHODCALLTYPE unused_12() = 0;
    virtual void STDMETHODCALLTYPE unused_13() = 0;
    virtual void STDMETHODCALLTYPE unused_14() = 0;
    virtual void STDMETHODCALLTYPE unused_15() = 0;
    virtual void STDMETHODCALLTYPE unused_16() = 0;
    virtual void STDMETHODCALLTYPE unused_17() = 0;
    virtual void STDMETHODCALLTYPE unused_18() = 0;
    virtual void STDMETHODCALLTYPE unused_19() = 0;
    virtual void STDMETHODCALLTYPE unused_20() = 0;
    virtual void STDMETHODCALLTYPE unused_21() = 0;
    virtual void STDMETHODCALLTYPE unused_22() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateSvgDocument(IStream* svg, D2D1_SIZE_F viewport,
                                                        SvgDocument** document) = 0;
    virtual void STDMETHODCALLTYPE DrawSvgDocument(SvgDocument* document) = 0;
};

// The interface id of ID2D1DeviceContext5.
constexpr GUID SVG_DEVICE_CONTEXT_ID = {
    0x7836d248, 0x68cc, 0x4df6, {0xb9, 0xe8, 0xde, 0x99, 0x1b, 0xf6, 0x2e, 0xb7}};

// The imaging factory is a COM object; its thread needs an apartment.
class ComApartment {
  public:
    // When the thread already has an apartment of the same kind this returns S_FALSE, which is a
    // success too and needs its own CoUninitialize. When the thread is in a multithreaded
    // apartment the call fails, nothing must be undone, and the drawing goes on in the existing
    // apartment.
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    // A copy would call CoUninitialize a second time for one initialisation.
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    HRESULT result_;
};

// Gives texts such as "SHCreateMemStream failed (HRESULT 0x8007000E)"; snprintf cuts a longer one
// to the buffer.
std::unexpected<std::string> failure(const char* step, HRESULT result) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (HRESULT 0x%08lX)", step,
                  static_cast<unsigned long>(result));
    return std::unexpected(std::string(text));
}

// WIC keeps premultiplied B, G, R, A bytes.
PageImage straight_rgba(const std::vector<std::uint8_t>& bgra, std::uint32_t width,
                        std::uint32_t height) {
    PageImage image{PixelFormat::Rgba8, width, height, {}};
    image.samples.resize(image.byte_count());
    for (std::size_t i = 0; i < bgra.size(); i += 4) {
        const std::uint32_t a = bgra[i + 3];
        // Undoes the premultiplication, with half the alpha added to round to nearest: c = 64 at a
        // = 128 gives (16320 + 64) / 128 = 128. A premultiplied channel is at most its alpha, so
        // the result stays within 255. Alpha 0 has no colour to recover and would divide by zero.
        auto straight = [a](std::uint32_t c) {
            return static_cast<std::uint8_t>(a == 0 ? 0 : (c * 255 + a / 2) / a);
        };
        image.samples[i + 0] = straight(bgra[i + 2]);
        image.samples[i + 1] = straight(bgra[i + 1]);
        image.samples[i + 2] = straight(bgra[i + 0]);
        image.samples[i + 3] = static_cast<std::uint8_t>(a);
    }
    return image;
}

// Set once Direct2D has shown that it has no SVG renderer: asking it again costs the setting up
// of its factories for every drawing.
std::atomic<bool>& svg_renderer_missing() {
    // Relaxed order is enough, as no other data is published through the flag. It is never
    // cleared; a thread that reads it too early merely tries Direct2D once more.
    static std::atomic<bool> missing{false};
    return missing;
}

Result<PageImage> rasterize_with_direct2d(std::string_view svg, std::uint32_t width,
                                          std::uint32_t height) {
    if (width == 0 || height == 0) return std::unexpected("empty image size");
    // Declared before the COM pointers so that it is destroyed after them, on the early returns
    // too: the apartment must outlast the objects made in it.
    ComApartment apartment;

    Com<IWICImagingFactory> imaging;
    HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWICImagingFactory, imaging.out_void());
    if (FAILED(result)) return failure("WICImagingFactory", result);
    Com<IWICBitmap> bitmap;
    // This bitmap is both the surface Direct2D draws on and the memory the pixels are read from at
    // the end. Its format has to agree with the render target's pixel format below.
    result = imaging->CreateBitmap(width, height, GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapCacheOnLoad, bitmap.out());
    if (FAILED(result)) return failure("IWICImagingFactory::CreateBitmap", result);

    Com<ID2D1Factory> factory;
    result = D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, IID_ID2D1Factory, nullptr,
                               factory.out_void());
    if (FAILED(result)) return failure("D2D1CreateFactory", result);
    D2D1_RENDER_TARGET_PROPERTIES properties{};
    properties.type = D2D1_RENDER_TARGET_TYPE_DEFAULT;
    properties.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
    Com<ID2D1RenderTarget> target;
    result = factory->CreateWicBitmapRenderTarget(bitmap.get(), &properties, target.out());
    if (FAILED(result)) return failure("ID2D1Factory::CreateWicBitmapRenderTarget", result);
    Com<SvgDeviceContext> context;
    result = target->QueryInterface(SVG_DEVICE_CONTEXT_ID, context.out_void());
    // Of all the failures here, this one alone sets the flag: it tells about the system, while the
    // others may concern a single drawing or a passing shortage.
    if (FAILED(result)) {
        svg_renderer_missing().store(true, std::memory_order_relaxed);
        return failure("Direct2D SVG renderer (ID2D1DeviceContext5)", result);
    }

    Com<IStream> stream;
    *stream.out() =
        SHCreateMemStream(reinterpret_cast<const BYTE*>(svg.data()), static_cast<UINT>(svg.size()));
    // SHCreateMemStream reports failure by a null pointer without a code, so one is supplied for
    // the message.
    if (!stream.get()) return failure("SHCreateMemStream", E_OUTOFMEMORY);
    Com<SvgDocument> document;
    result = context->CreateSvgDocument(
        stream.get(), D2D1_SIZE_F{static_cast<float>(width), static_cast<float>(height)},
        document.out());
    if (FAILED(result)) return failure("ID2D1DeviceContext5::CreateSvgDocument", result);

    context->BeginDraw();
    // Fully transparent, so that whatever the drawing leaves uncovered ends up with alpha 0.
    context->Clear(D2D1_COLOR_F{0, 0, 0, 0});
    context->DrawSvgDocument(document.get());
    // The drawing calls return nothing; Direct2D holds their errors back until EndDraw, so the
    // pixels count only once this has succeeded.
    result = context->EndDraw(nullptr, nullptr);
    if (FAILED(result)) return failure("ID2D1RenderTarget::EndDraw", result);

    std::vector<std::uint8_t> bgra(std::size_t(width) * height * 4);
    // A null rectangle means the whole bitmap. The stride of width × 4 leaves no padding between
    // rows, which lets the conversion walk the bytes as one run.
    result = bitmap->CopyPixels(nullptr, width * 4, static_cast<UINT>(bgra.size()), bgra.data());
    if (FAILED(result)) return failure("IWICBitmap::CopyPixels", result);
    return straight_rgba(bgra, width, height);
}

}  // namespace

// Where Direct2D cannot draw SVG, the built-in icons come from the pictures made at build time.
Result<PageImage> rasterize_svg(std::string_view svg, std::uint32_t width, std::uint32_t height) {
    // An SVG that is not a built-in icon falls through to Direct2D even with the flag set, so the
    // caller gets an error that names the failed step.
    if (svg_renderer_missing().load(std::memory_order_relaxed)) {
        if (auto icon = prerendered_icon(svg, width, height)) return *std::move(icon);
    }
    auto drawn = rasterize_with_direct2d(svg, width, height);
    if (drawn) return drawn;
    // Reached after any failure, including the call that has just set the flag, so even the first
    // icon on such a system gets its picture. If there is none, the caller sees the Direct2D
    // error.
    if (auto icon = prerendered_icon(svg, width, height)) return *std::move(icon);
    return drawn;
}

}  // namespace vyk
