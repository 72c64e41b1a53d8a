#pragma once

namespace pellum::http {

// libcurl's process-wide set-up, done once whoever calls first; every client calls it.
void init_once();

}  // namespace pellum::http
