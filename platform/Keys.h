// Windows virtual-key codes for Qt key events, for key filters written against those codes.
#pragma once

class QKeyEvent;

namespace platform {

enum VirtualKey : int {
    VK_BACK = 8,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_DELETE = 46,
    VK_0 = 48, // to VK_9 = 57
    VK_NUMPAD0 = 96, // to VK_NUMPAD9 = 105
    VK_SUBTRACT = 109, // the minus of the numeric keypad
    VK_OEM_MINUS = 189,
};

// The virtual-key code of the key; digits of the numeric keypad are told apart from those of
// the main keyboard. Keys without a code of their own give 0.
int VirtualKeyCode(const QKeyEvent& event);

} // namespace platform
