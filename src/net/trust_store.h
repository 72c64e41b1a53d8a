#pragma once
// The one switch of certificate verification to the system's trusted roots.
// Verification itself is never switched off, on any path.

#include <atomic>
#include <mutex>

#include "platform/trust_store.h"

namespace pellum::net {

// Asks the system once; every later call reports that first result.
class TrustSwitch {
public:
    bool ensure();
    // The anchors of a successful switch; empty otherwise (the built-in bundle).
    platform::TrustAnchors anchors();

private:
    std::mutex lock_;
    std::atomic<bool> init_done_{false};
    bool active_ = false;
    platform::TrustAnchors anchors_;
};

// The process's switch: made when the transport is first used.
bool ensure_system_truststore();

// The anchors every request of the transport hands to the TLS layer.
platform::TrustAnchors active_trust_anchors();

}  // namespace pellum::net
