// Opening libzip at run time: the zip reader's entry points, bound from the library the build found.
#include "engine/io/ZipLibrary.h"

#include <dlfcn.h>

#include <type_traits>

#include "engine/base/Log.h"

namespace eng {
namespace {

// By its versioned name, as the build found it: the unversioned link name is in development packages only.
constexpr const char* kZipLibrary = BRIVEL_ZIP_LIBRARY;

}  // namespace

bool OpenZipLibrary(const char* file, ZipApi* api) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        LogError("zip: libzip is not available: %s", dlerror());
        return false;
    }
    bool complete = true;
    auto bind = [&](auto& entry, const char* name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(library, name));
        complete = complete && entry != nullptr;
    };
    bind(api->open, "zip_open");
    bind(api->discard, "zip_discard");
    bind(api->error_init_with_code, "zip_error_init_with_code");
    bind(api->error_strerror, "zip_error_strerror");
    bind(api->error_fini, "zip_error_fini");
    bind(api->strerror, "zip_strerror");
    bind(api->get_num_entries, "zip_get_num_entries");
    bind(api->get_name, "zip_get_name");
    bind(api->name_locate, "zip_name_locate");
    bind(api->stat_init, "zip_stat_init");
    bind(api->stat_index, "zip_stat_index");
    bind(api->fopen_index, "zip_fopen_index");
    bind(api->fread, "zip_fread");
    bind(api->fclose, "zip_fclose");
    bind(api->file_strerror, "zip_file_strerror");
    if (!complete) {
        LogError("zip: \"%s\" lacks entry points the zip reader uses", file);
        return false;
    }
    return true;
}

const ZipApi* ZipLibrary() {
    // Archives may stay open to the end of the program: the library is never closed.
    static ZipApi api;
    static const bool opened = OpenZipLibrary(kZipLibrary, &api);
    return opened ? &api : nullptr;
}

}  // namespace eng
