#pragma once
// Protection of a secret for the current user on this computer: what one user
// protected, no other account (and no other computer) can turn back.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pellum::platform {

class SecretProtector {
public:
    virtual ~SecretProtector() = default;
    // The protected bytes of `plain`; none when protection is not available. Throws
    // std::runtime_error, saying why, when something the user can move stands where
    // the key belongs.
    virtual std::optional<std::string> protect(std::string_view plain) = 0;
    // The bytes that `protect` was given; none for another user's, another
    // computer's or a damaged blob.
    virtual std::optional<std::string> unprotect(std::string_view blob) = 0;

    static std::shared_ptr<SecretProtector> system();
};

}  // namespace pellum::platform
