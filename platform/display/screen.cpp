/*
 * The screen: which back-end holds it and at what size. The back-end is
 * made on first use (headless unless one was installed), at the configured
 * size.
 */
#include <algorithm>
#include <mutex>

#include "display/display.h"

namespace platform::display {
namespace {

std::mutex screenLock;                 // guards the two variables below
std::unique_ptr<Backend> activeBackend;  // set on first use or by UseBackend
int configuredWidth = 640, configuredHeight = 480;

Backend& backend()
{
    if (!activeBackend) {
        activeBackend = MakeHeadlessBackend();
        activeBackend->Resize(configuredWidth, configuredHeight);
    }
    return *activeBackend;
}

}  // namespace

void UseBackend(std::unique_ptr<Backend> newBackend)
{
    std::lock_guard lock(screenLock);
    activeBackend = std::move(newBackend);
    activeBackend->Resize(configuredWidth, configuredHeight);
}

bool ConfigureScreen(int width, int height)
{
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        return false;
    std::lock_guard lock(screenLock);
    configuredWidth = width;
    configuredHeight = height;
    backend().Resize(width, height);
    return true;
}

Framebuffer Screen()
{
    std::lock_guard lock(screenLock);
    return backend().Pixels();
}

int ScreenWidth() { return Screen().width; }
int ScreenHeight() { return Screen().height; }

void Present(const ScreenRect& area)
{
    std::lock_guard lock(screenLock);
    backend().Present(area);
}

std::vector<uint32_t> CapturePixels(const ScreenRect& area)
{
    Framebuffer fb = Screen();
    int left = std::max(area.left, 0), top = std::max(area.top, 0);
    int right = std::min(area.right, fb.width), bottom = std::min(area.bottom, fb.height);
    std::vector<uint32_t> out;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            out.push_back(fb.pixels[static_cast<size_t>(y) * fb.stride + x]);
    return out;
}

}  // namespace platform::display
