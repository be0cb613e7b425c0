// Endless widget animations of the menus: the blinking new badge, the blinking card-conversion mark and
// the cursor that sways left or right. Each stops the widget's actions first. Main thread only.
#pragma once

namespace eng {
class Node;
}

class CAppActionUtil {
public:
    CAppActionUtil() = delete;

    // Fade to 100 over 1 s, to 255 over 1 s, wait 0.5 s; for ever. Nothing for null.
    static void NewBadgeBlink(eng::Node* widget);
    // Fade to 30 over 1 s, to 192 over 1 s, wait 0.5 s; for ever.
    static void CardConvBlink(eng::Node* widget);
    // Moves 10 points left (or right) over 0.5 s eased in, and back over 0.5 s eased out; for ever.
    static void CursorLRMove(eng::Node* widget, bool left);
};
