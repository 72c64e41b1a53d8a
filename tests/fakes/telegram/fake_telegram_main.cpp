// The fake Bot API for trying the program by hand:
//   fake_telegram [port] [token]
// then start the program with PELLUM_TELEGRAM_API_BASE set to the printed address.
// Runs until ended. Each input line "<chat id> <text>" queues a message; every request is printed.

#include <iostream>
#include <string>
#include <thread>

#include "fake_bot_api.h"

int main(int argc, char** argv) {
    const int port = argc > 1 ? std::stoi(argv[1]) : 0;
    pellum::test::FakeBotApi api(argc > 2 ? argv[2] : "123456789:AAFakeTokenForTests_xyz", port);
    std::cout << "PELLUM_TELEGRAM_API_BASE=" << api.base_url() << "\ntoken: " << api.token() << std::endl;

    std::thread([&api] {
        size_t shown = 0;
        for (;;) {
            api.wait_until([&](const auto& rs) { return rs.size() > shown; }, std::chrono::hours(1));
            const auto rs = api.requests();
            for (; shown < rs.size(); ++shown)
                std::cout << rs[shown].http_method << " " << rs[shown].target << " " << rs[shown].body << std::endl;
        }
    }).detach();

    std::string line;
    while (std::getline(std::cin, line)) {
        const auto blank = line.find(' ');
        if (blank == std::string::npos) continue;
        try {
            api.push_text_message(std::stoll(line.substr(0, blank)), line.substr(blank + 1));
        } catch (const std::exception&) {
            std::cout << "expected: <chat id> <text>" << std::endl;
        }
    }
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));  // serves until ended
}
