// The animation player of the system's animation files. For now only its start-up member: the making of
// the blend sprite cache that rebuilds the blend programs after a return to the foreground.
// Main thread only.
#pragma once

class SSPlayer {
public:
    // Makes the blend sprite cache once (a second call does nothing) and registers its foreground
    // callback with the lifecycle hub. The start-up calls it once.
    static void createShaderCache();
};
