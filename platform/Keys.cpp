/*
 * Maps a Qt key event to a Windows virtual-key code: digits and letters by range, the other named
 * keys by a switch, and 0 for any key not listed.
 */
#include "Keys.h"

#include <QKeyEvent>

namespace platform {

int VirtualKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const int digit = key - Qt::Key_0;
        // The same Qt key comes from both digit rows, and only the keypad modifier tells them
        // apart, so Key_7 on the keypad gives 96 + 7 = 103.
        return (event.modifiers() & Qt::KeypadModifier) ? VK_NUMPAD0 + digit : VK_0 + digit;
    }
    // Letters share their codes with Qt's.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Minus:
        // The minus sign follows the same rule: 109 with the keypad modifier, 189 without it.
        return (event.modifiers() & Qt::KeypadModifier) ? VK_SUBTRACT : VK_OEM_MINUS;
    default:
        return 0;
    }
}

} // namespace platform
