// Static front of the game's file-access layer: installs it at start-up, switches its first-run and
// first-encrypt modes and answers whether a file exists where the layer would read it.
#pragma once

class CFileUtilEx {
public:
    CFileUtilEx() = delete;

    // Replaces the engine's file utilities with the game's (keeping the search paths and writable
    // directory already set), copies "resident.zip" from the package into the writable directory when
    // the package has one, and switches the first-run mode on. False when the layer could not be
    // installed.
    static bool Create();
    // Sets the first-run mode; switching it off also switches the first-encrypt mode off.
    static void First(bool on);
    // While on, downloaded copies win over the resident archive (the first master-data load).
    static void FirstEncryptMode(bool on);
    // For a downloaded file whether its copy is in the writable directory, else whether the package
    // holds the name; the resident archive is not consulted.
    static bool IsFileExist(const char* name);
    // Kept for its caller; does nothing.
    static void WriteResident();
};
