/*
 * The headless display back-end: the screen lives in memory only. Nothing is
 * shown; screenshots and tests read the pixels.
 */
#include "display/display.h"

namespace platform::display {
namespace {

class HeadlessBackend final : public Backend {
public:
    void Resize(int width, int height) override
    {
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<size_t>(width) * height, 0);
    }

    Framebuffer Pixels() override { return {pixels_.data(), width_, height_, width_}; }
    void Present(const ScreenRect&) override {}
    const char* Name() const override { return "headless"; }

private:
    std::vector<uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform::display
