// The holder of a service's single instance: the service (or the start-up) stores it in mpInstance and
// clears it when the service goes; everyone else reads it. Holds no ownership.
#pragma once

template <class T>
class TSingleton {
public:
    // The live instance, or null before it is made and after it is gone. Main thread unless the
    // service says otherwise.
    static inline T* mpInstance = nullptr;
};
