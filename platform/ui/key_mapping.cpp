/*
 * Translates Qt key codes into the handheld's virtual-key codes and tells which of those codes are
 * device buttons rather than text input.
 */
#include "platform/ui/key_mapping.h"

#include <Qt>

#include "platform/keys.h"

namespace lexaro::platform::ui {

uint8_t virtualKeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Left: return vk::kLeft;
        case Qt::Key_Right: return vk::kRight;
        case Qt::Key_Up: return vk::kUp;
        case Qt::Key_Down: return vk::kDown;
        case Qt::Key_Return:
        case Qt::Key_Enter: return vk::kReturn;
        case Qt::Key_Escape: return vk::kEscape;
        case Qt::Key_Backspace: return vk::kBack;
        case Qt::Key_Tab: return vk::kTab;
        case Qt::Key_Space: return vk::kSpace;
        case Qt::Key_F1: return vk::kF1;
        case Qt::Key_F2: return vk::kF2;
        case Qt::Key_F5: return vk::kApp1;
        case Qt::Key_F6: return vk::kApp2;
        case Qt::Key_F7: return vk::kApp3;
        case Qt::Key_F8: return vk::kApp4;
        case Qt::Key_F9: return vk::kRecord;
        default: break;
    }
    // Letters and digits map to their own uppercase ASCII code: Qt::Key_C gives 'A' + 2, that is
    // 'C'.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint8_t>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint8_t>('0' + (qtKey - Qt::Key_0));
    return 0;
}

bool isDeviceButton(uint8_t key) {
    // The range test takes in every code from kApp1 to kApp4, so the four application buttons
    // count as device buttons along with the soft keys and Record.
    return key == vk::kF1 || key == vk::kF2 || key == vk::kRecord || (key >= vk::kApp1 && key <= vk::kApp4);
}

}  // namespace lexaro::platform::ui
