#pragma once
// The drivers kept in one folder, a subfolder per full driver version. A version's
// subfolder appears only complete: it is filled under a staging name and renamed.
// Internal to driver_manager.

#include <filesystem>
#include <optional>
#include <string>

#include "driver_manager/version.h"

namespace pellum::driver_manager {

class DriverCache {
public:
    // `driver_file`: the program's name inside a version's folder ("chromedriver").
    DriverCache(std::filesystem::path folder, std::string driver_file);

    // The newest kept driver of `major`; none when no complete one is kept.
    std::optional<std::filesystem::path> find(int major) const;

    // A fresh folder to download and unpack into, removed with what is left in it
    // unless kept.
    class Staging {
    public:
        explicit Staging(std::filesystem::path folder) : folder_(std::move(folder)) {}
        ~Staging();
        Staging(const Staging&) = delete;
        Staging& operator=(const Staging&) = delete;
        const std::filesystem::path& folder() const { return folder_; }

    private:
        friend class DriverCache;
        std::filesystem::path folder_;
    };
    // Throws DriverManagerError when the cache folder cannot be made.
    Staging stage() const;

    // Renames the staging folder, with its driver, into the folder of `version`
    // and removes every other version and left-over staging folder. Returns the
    // kept driver. Throws DriverManagerError when the rename fails.
    std::filesystem::path keep(Staging& staging, const Version& version) const;

    std::filesystem::path driver_in(const std::filesystem::path& version_folder) const {
        return version_folder / driver_file_;
    }

private:
    std::filesystem::path folder_;
    std::string driver_file_;
};

}  // namespace pellum::driver_manager
