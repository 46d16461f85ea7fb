#pragma once
// The busy (wait) cursor over the whole application while an object of this class
// lives: a long listing blocks the window, and this shows it. The cursor comes back
// however the scope is left, an error included.

namespace vcl {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace vcl
