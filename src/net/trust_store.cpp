/*
 * Fetches the system's root certificates once and keeps the outcome for the process. Both free
 * functions go through one static switch, and asking for the anchors triggers the fetch if needed.
 */
#include "net/trust_store.h"

#include <iostream>

#include "platform/seam.h"

namespace pellum::net {
namespace {

TrustSwitch& process_switch() {
    static TrustSwitch s;
    return s;
}

}  // namespace

bool TrustSwitch::ensure() {
    // Pairs with the release store below: a thread that reads true also sees the finished active_
    // and anchors_ without locking.
    if (init_done_.load(std::memory_order_acquire)) return active_;
    std::lock_guard guard(lock_);
    // Another thread may have finished while this one waited for the lock.
    if (init_done_.load(std::memory_order_relaxed)) return active_;
    try {
        anchors_ = platform::use<platform::TrustStore>().system_anchors();
        active_ = true;
    } catch (const std::exception& e) {
        anchors_ = {};
        active_ = false;
        std::cout << "[NET] Trust store sistem tidak aktif, bundel sertifikat bawaan tetap dipakai: " << e.what()
                  << std::endl;
    }
    // Set after a caught failure too, so the system is not asked again.
    init_done_.store(true, std::memory_order_release);
    return active_;
}

platform::TrustAnchors TrustSwitch::anchors() {
    ensure();
    return anchors_;
}

bool ensure_system_truststore() { return process_switch().ensure(); }

platform::TrustAnchors active_trust_anchors() { return process_switch().anchors(); }

}  // namespace pellum::net
