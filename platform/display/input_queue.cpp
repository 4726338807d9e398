/*
 * The input queue of the display: mouse and keyboard events in screen
 * coordinates, oldest first, with the mouse and key state as they stand
 * after the last event injected. USER drains it into messages.
 */
#include <bitset>
#include <deque>
#include <mutex>

#include "display/display.h"

namespace platform::display {
namespace {

std::mutex inputLock;          // guards everything below
std::deque<InputEvent> queue;  // events not yet drained by USER
int mouseX = 0, mouseY = 0;
std::bitset<3> buttonsDown;
std::bitset<256> keysDown;
uint32_t clock = 0;            // event time; rises by 10 ms per event

void push(InputEvent event)
{
    event.x = mouseX;
    event.y = mouseY;
    clock += 10;
    event.time = clock;
    queue.push_back(event);
}

}  // namespace

void InjectMouseMove(int x, int y)
{
    std::lock_guard lock(inputLock);
    mouseX = x;
    mouseY = y;
    push({.kind = InputKind::MouseMove});
}

void InjectMouseButton(int button, bool down, int x, int y)
{
    if (button < 0 || button > 2)
        return;
    std::lock_guard lock(inputLock);
    mouseX = x;
    mouseY = y;
    buttonsDown[button] = down;
    push({.kind = down ? InputKind::ButtonDown : InputKind::ButtonUp, .button = button});
}

void InjectKey(uint16_t virtualKey, bool down)
{
    std::lock_guard lock(inputLock);
    uint8_t k = static_cast<uint8_t>(virtualKey);
    bool repeat = down && keysDown[k];
    keysDown[k] = down;
    push({.kind = down ? InputKind::KeyDown : InputKind::KeyUp, .key = virtualKey, .repeat = repeat});
}

void InjectChar(uint8_t ch)
{
    std::lock_guard lock(inputLock);
    push({.kind = InputKind::Char, .ch = ch});
}

void InjectKeyStroke(uint16_t virtualKey, uint8_t ch)
{
    InjectKey(virtualKey, true);
    if (ch)
        InjectChar(ch);
    InjectKey(virtualKey, false);
}

void InjectClick(int x, int y)
{
    InjectMouseMove(x, y);
    InjectMouseButton(kLeftButton, true, x, y);
    InjectMouseButton(kLeftButton, false, x, y);
}

bool PopInputEvent(InputEvent* event)
{
    std::lock_guard lock(inputLock);
    if (queue.empty())
        return false;
    *event = queue.front();
    queue.pop_front();
    return true;
}

bool PeekInputEvent(InputEvent* event)
{
    std::lock_guard lock(inputLock);
    if (queue.empty())
        return false;
    *event = queue.front();
    return true;
}

size_t PendingInputEvents()
{
    std::lock_guard lock(inputLock);
    return queue.size();
}

void ClearInput()
{
    std::lock_guard lock(inputLock);
    queue.clear();
    buttonsDown.reset();
    keysDown.reset();
}

void MousePosition(int* x, int* y)
{
    std::lock_guard lock(inputLock);
    *x = mouseX;
    *y = mouseY;
}

bool IsButtonDown(int button)
{
    std::lock_guard lock(inputLock);
    return button >= 0 && button < 3 && buttonsDown[button];
}

bool IsKeyDown(uint16_t virtualKey)
{
    std::lock_guard lock(inputLock);
    return keysDown[static_cast<uint8_t>(virtualKey)];
}

}  // namespace platform::display
