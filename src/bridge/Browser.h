// The device-browser front: opens an http or https address in the system browser (other schemes are
// refused). Main thread only.
#pragma once

class Browser {
public:
    Browser() = delete;

    static void Open(const char* url);
};
