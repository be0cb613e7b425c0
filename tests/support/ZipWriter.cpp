/*
 * Turns a list of in-memory entries into a zip file through libzip. Entries are only queued at
 * first, and zip_close does the writing at the end.
 */
#include "support/ZipWriter.h"

#include <zip.h>

namespace testing_support {

bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) return false;
    for (const ZipEntry& entry : entries) {
        zip_int64_t index;
        if (!entry.name.empty() && entry.name.back() == '/') {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            // libzip reads the buffer at zip_close, so it must stay alive until then: entries do.
            zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
            // Set per entry after the add, because it needs the index that the add returned.
            if (index >= 0) zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
    }
    // A bad path or a full disk may show up only here, so the result of zip_close decides the
    // return value.
    return zip_close(archive) == 0;
}

}  // namespace testing_support
