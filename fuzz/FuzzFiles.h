// File utilities for fuzz targets whose readers take a file name: the names set here are answered
// from memory (the fuzzer's input), everything else as the engine's own lookup answers it.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/io/FileUtils.h"

class FuzzFiles : public eng::FileUtils {
public:
    // Installs the utilities once and answers them; later calls give the same instance.
    static FuzzFiles& Install() {
        static FuzzFiles* installed = [] {
            auto files = std::make_unique<FuzzFiles>();
            FuzzFiles* raw = files.get();
            eng::FileUtils::setInstance(std::move(files));
            return raw;
        }();
        return *installed;
    }
    void Set(const std::string& name, std::string bytes) { mFiles[name] = std::move(bytes); }

    eng::FileBytes getFileData(const std::string& name, const char* mode, size_t* size) override {
        auto found = mFiles.find(name);
        if (found == mFiles.end()) return eng::FileUtils::getFileData(name, mode, size);
        eng::FileBytes bytes(new uint8_t[found->second.size() + 1]);
        std::memcpy(bytes.get(), found->second.data(), found->second.size());
        if (size) *size = found->second.size();
        return bytes;
    }
    eng::FileBytes getFileDataForAsync(const std::string& name, const char* mode, size_t* size) override {
        return getFileData(name, mode, size);
    }

private:
    std::map<std::string, std::string> mFiles;
};
