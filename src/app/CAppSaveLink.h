// The foundation's narrow link to the save data: the option switches that sound and notifications obey
// and the write that follows every scene change. The save data installs its functions here when it is
// made; while none is installed no save data exists: every switch reads as not set, nothing is written.
#pragma once

class CAppSaveLink {
public:
    // Option switches of the save data; each one set switches its thing off.
    enum : unsigned {
        kOptionBgmOff = 1,
        kOptionSeOff = 2,
        kOptionNotificationOff = 3,
    };

    struct tLinks {
        // Whether option switch `option` is set.
        bool (*isOptionFlag)(unsigned option) = nullptr;
        // Writes the save file when the record changed since the last write.
        void (*writeIfChanged)() = nullptr;
    };

    CAppSaveLink() = delete;

    // Installs the save data's functions (fields left null stay absent); Install({}) removes them.
    static void Install(const tLinks& links);
    // Whether save data exists.
    static bool Exists();
    // False while no save data exists.
    static bool IsOptionFlag(unsigned option);
    // Nothing while no save data exists.
    static void WriteIfChanged();
};
