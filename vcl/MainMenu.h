#pragma once
// The window's menu bar behaving as a native main menu: Alt pressed and released alone
// puts it in keyboard mode (the first menu highlighted, arrows move, Enter or Down
// opens), and an item whose caption is "-" is a plain separator line.

class QMenuBar;

namespace vcl {

// Applies both to `bar` and the menus it holds; safe to call more than once.
void PrepareMainMenu(QMenuBar* bar);

}  // namespace vcl
