#pragma once
// The system HTTP path with a record of its calls: passes each call on to the real
// path, or answers or fails as the test says.

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/system_http.h"

namespace pellum::net::test {

class SystemHttpSpy final : public platform::SystemHttp {
public:
    // Unset: the real system path answers.
    std::function<platform::SystemHttpHead(const platform::SystemHttpRequest&, const platform::SystemHttpChunkSink&)> answer;

    platform::SystemHttpHead request(const platform::SystemHttpRequest& request, std::size_t chunk_size,
                                     const platform::SystemHttpChunkSink& sink) override {
        {
            std::lock_guard guard(lock);
            calls.push_back(request);
            chunk_sizes.push_back(chunk_size);
        }
        if (answer) return answer(request, sink);
        return real->request(request, chunk_size, sink);
    }

    int call_count() {
        std::lock_guard guard(lock);
        return static_cast<int>(calls.size());
    }

    std::shared_ptr<platform::SystemHttp> real = platform::SystemHttp::system();
    std::mutex lock;
    std::vector<platform::SystemHttpRequest> calls;
    std::vector<std::size_t> chunk_sizes;
};

// An answer of the system path: status and body, handed over in one chunk.
inline auto system_answer(int status, std::string body) {
    return [status, body](const platform::SystemHttpRequest&, const platform::SystemHttpChunkSink& sink) {
        platform::SystemHttpHead head{status, {{"Content-Length", std::to_string(body.size())}}};
        if (!body.empty()) sink(body, head);
        return head;
    };
}

inline auto system_failure(const char* text) {
    return [text](const platform::SystemHttpRequest&, const platform::SystemHttpChunkSink&) -> platform::SystemHttpHead {
        throw platform::SystemHttpError(text);
    };
}

}  // namespace pellum::net::test
