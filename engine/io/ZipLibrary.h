// libzip, opened with the first archive rather than mapped at every program start (it brings libcrypto
// and libbz2 with it): the entry points the zip reader uses, bound once from the library the build found.
#pragma once

#include <zip.h>

namespace eng {

struct ZipApi {
    decltype(&::zip_open) open;
    decltype(&::zip_discard) discard;
    decltype(&::zip_error_init_with_code) error_init_with_code;
    decltype(&::zip_error_strerror) error_strerror;
    decltype(&::zip_error_fini) error_fini;
    decltype(&::zip_strerror) strerror;
    decltype(&::zip_get_num_entries) get_num_entries;
    decltype(&::zip_get_name) get_name;
    decltype(&::zip_name_locate) name_locate;
    decltype(&::zip_stat_init) stat_init;
    decltype(&::zip_stat_index) stat_index;
    decltype(&::zip_fopen_index) fopen_index;
    decltype(&::zip_fread) fread;
    decltype(&::zip_fclose) fclose;
    decltype(&::zip_file_strerror) file_strerror;
};

// The build's libzip, opened on the first call (thread-safe); null, with the failure logged once, when it
// cannot be opened or lacks an entry point.
const ZipApi* ZipLibrary();

// Opens `file` (a name the loader searches, or a path) and binds its entry points into `api`; false with a
// logged error when it cannot. Each call is a new attempt; a library opened stays loaded (as the libcurl
// loader does).
bool OpenZipLibrary(const char* file, ZipApi* api);

}  // namespace eng
