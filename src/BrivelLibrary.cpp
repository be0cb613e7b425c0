// Identity of the native library; the entry points themselves live in bridge/ and app/.
extern "C" __attribute__((visibility("default"))) const char* BrivelLibraryName() { return "brivel"; }
