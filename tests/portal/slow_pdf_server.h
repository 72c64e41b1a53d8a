/*
 * Serves one generated body of about 200 kB for any name under /slip/. The constructor binds the
 * port and starts a listening thread, so url() can be used as soon as the object exists. httplib
 * calls the content provider again and again, and each call sends one piece until the body is out.
 */
#pragma once
// A download that takes its time: a PDF streamed in pieces with pauses between
// them, as the portal sends a large document, on a port of its own on 127.0.0.1.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace pellum::portal {

class SlowPdfServer {
public:
    SlowPdfServer(int pieces, std::chrono::milliseconds pause) : pieces_(pieces), pause_(pause) {
        body_ = "%PDF-1.4\n";
        while (body_.size() < 200000) body_ += "% filler line of a slowly sent document\n";
        body_ += "%%EOF\n";
        server_.Get(R"(/slip/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Content-Disposition", "attachment; filename=\"" + req.matches[1].str() + "\"");
            res.set_content_provider(body_.size(), "application/pdf",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // The + 1 makes up for the integer division, so the body
                                         // goes out in at most pieces_ calls. With 200,000 bytes
                                         // and 4 pieces that is three times 50,001 and then
                                         // 49,997. pieces_ must be at least 1.
                                         const std::size_t piece = body_.size() / pieces_ + 1;
                                         const std::size_t n = std::min(piece, body_.size() - offset);
                                         // The first piece goes out at once, so the download
                                         // begins without delay and the pauses fall between
                                         // pieces.
                                         if (offset > 0) std::this_thread::sleep_for(pause_);
                                         sink.write(body_.data() + offset, n);
                                         // Nothing sets this back, so it stays true after the
                                         // first complete download even if another one begins.
                                         if (offset + n == body_.size()) finished_ = true;
                                         return true;
                                     });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~SlowPdfServer() {
        // Makes listen_after_bind return; without it the join below would wait forever.
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& name) const { return "http://127.0.0.1:" + std::to_string(port_) + "/slip/" + name; }
    const std::string& body() const { return body_; }
    // True once the last piece has gone out.
    bool finished() const { return finished_; }

private:
    int pieces_;
    std::chrono::milliseconds pause_;
    std::string body_;
    // Atomic because a server thread sets it while the test reads it.
    std::atomic<bool> finished_{false};
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace pellum::portal
