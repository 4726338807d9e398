/*
 * The display: the screen that GDI draws on and the input that USER turns
 * into messages. Internal to the platform (C++), not part of the Windows
 * interface.
 *
 * The screen is a 32-bit software framebuffer, one uint32_t per pixel in the
 * form 0x00RRGGBB, rows top to bottom, `stride` pixels apart. It belongs to
 * the active display back-end; the headless back-end (the default) keeps it
 * in memory only, a window back-end would show it. Its size is 640 x 480
 * unless ConfigureScreen says otherwise; the first use of the screen creates
 * it.
 *
 * Input: the back-end queues mouse and keyboard events in screen coordinates
 * (real ones from a window back-end, synthetic ones injected by tests and the
 * command-line host). USER drains the queue with PopInputEvent and turns the
 * events into messages. The queue keeps the mouse position and button state
 * and the key state as they stand after the last event injected.
 *
 * The idle hook that drives a headless session is the tasks' own
 * (UmbrixSetIdleHook in wintask.h); it injects input through the calls here.
 *
 * Everything here is safe to call from any thread; the screen's pixels are
 * not locked (only the task holding the baton draws).
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::display {

// A rectangle in screen pixels; right and bottom are outside.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

// The pixels of the screen as the back-end holds them.
struct Framebuffer {
    uint32_t* pixels = nullptr;  // 0x00RRGGBB, row y starts at pixels + y * stride
    int width = 0;
    int height = 0;
    int stride = 0;  // in pixels
};

enum class InputKind {
    MouseMove,    // x, y
    ButtonDown,   // x, y, button
    ButtonUp,     // x, y, button
    KeyDown,      // key (virtual-key code), repeat
    KeyUp,        // key
    Char,         // ch (a character of the ANSI set)
};

enum MouseButton { kLeftButton = 0, kRightButton = 1, kMiddleButton = 2 };

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    int x = 0, y = 0;        // screen position of the mouse at the event
    int button = 0;          // MouseButton for ButtonDown/ButtonUp
    uint16_t key = 0;        // virtual-key code for KeyDown/KeyUp
    uint8_t ch = 0;          // character for Char
    bool repeat = false;     // KeyDown of a key already down
    uint32_t time = 0;       // milliseconds, increasing with each event
};

/*
 * The interface every display back-end implements. The headless back-end is
 * the default; a window back-end (SDL, X11) would implement the same and
 * push the real input into the queue with the Inject* calls.
 */
class Backend {
public:
    virtual ~Backend() = default;
    // (Re)creates the framebuffer at the given size, cleared to black.
    virtual void Resize(int width, int height) = 0;
    virtual Framebuffer Pixels() = 0;
    // The pixels of `area` have changed; a window back-end shows them.
    virtual void Present(const ScreenRect& area) = 0;
    virtual const char* Name() const = 0;
};

std::unique_ptr<Backend> MakeHeadlessBackend();

// Installs a back-end (the headless one is installed on first use). The
// screen takes the configured size.
void UseBackend(std::unique_ptr<Backend> backend);

// Sets the screen size; takes effect at once (the screen is recreated,
// black). Answers false for sizes outside 1..8192.
bool ConfigureScreen(int width, int height);

// The screen's pixels; creates the screen at the configured size on first use.
Framebuffer Screen();
int ScreenWidth();
int ScreenHeight();

// Tells the back-end that drawing changed `area`.
void Present(const ScreenRect& area);

// Writes the screen, or the part of it inside `area` (clipped to the
// screen), as an 8-bit RGB PNG to a host path. Answers false with a reason
// in *error when the area is empty or the file cannot be written.
bool SaveScreenshot(const std::string& hostPath, std::string* error = nullptr);
bool SaveScreenshot(const std::string& hostPath, const ScreenRect& area, std::string* error = nullptr);

// A copy of the pixels inside `area` (clipped to the screen), row by row.
std::vector<uint32_t> CapturePixels(const ScreenRect& area);

// Input injection. Coordinates are screen pixels; key codes are virtual-key
// codes. A key-down of a key already down is queued as a repeat.
void InjectMouseMove(int x, int y);
void InjectMouseButton(int button, bool down, int x, int y);
void InjectKey(uint16_t virtualKey, bool down);
void InjectChar(uint8_t ch);
// Convenience: a key down, its character when it has one (given), key up.
void InjectKeyStroke(uint16_t virtualKey, uint8_t ch = 0);
// A left click: move, down, up at (x, y).
void InjectClick(int x, int y);

// The queue, oldest first.
bool PopInputEvent(InputEvent* event);
bool PeekInputEvent(InputEvent* event);
size_t PendingInputEvents();
void ClearInput();

// The state after the last injected event.
void MousePosition(int* x, int* y);
bool IsButtonDown(int button);
bool IsKeyDown(uint16_t virtualKey);

}  // namespace platform::display
