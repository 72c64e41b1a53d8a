#pragma once
// A stand-in for a desktop program: a shell script of that name in a folder put
// first on PATH for the object's lifetime.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace pellum::test {

class ProgramOnPath {
public:
    ProgramOnPath(const std::string& name, const std::string& script_body) {
        const auto program = folder_ / name;
        write_file(program, "#!/bin/sh\n" + script_body + "\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        old_path_ = path ? path : "";
        ::setenv("PATH", (folder_.path().string() + ":" + old_path_).c_str(), 1);
    }
    ~ProgramOnPath() { ::setenv("PATH", old_path_.c_str(), 1); }
    ProgramOnPath(const ProgramOnPath&) = delete;
    ProgramOnPath& operator=(const ProgramOnPath&) = delete;

    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    TempFolder folder_;
    std::string old_path_;
};

}  // namespace pellum::test
