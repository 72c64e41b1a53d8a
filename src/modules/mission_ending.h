#pragma once
// How a run ended, decided once at its end from what it obtained, what it
// missed and how it stopped, and the texts that tell the endings other than a
// complete run (whose texts each mission gives) and the user's own stop.
//
//   Missed missed;
//   missed.add("halaman");
//   const auto ending = decide_ending({.obtained = 3, .missed = missed});
//   if (ending != Ending::complete) tell_unfinished(ending, texts, summary);

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "config/user_stop.h"

namespace pellum::modules {

enum class Ending { complete, partial, nothing_done, setup_stopped, user_ended };

// What a run missed, counted by unit ("halaman", "masa", "baris"), in the order first met.
class Missed {
public:
    void add(const std::string& unit, int count = 1);
    bool empty() const { return counts_.empty(); }
    // "2 halaman, 1 masa"; empty when nothing was missed.
    std::string text() const;

private:
    std::vector<std::pair<std::string, int>> counts_;
};

struct RunResult {
    bool user_ended = false;
    bool setup_stopped = false;
    int obtained = 0;
    Missed missed;
};

// The user's stop comes first, then a stopped set-up; a run that missed
// something is partial when it obtained anything, else nothing done.
Ending decide_ending(const RunResult& result);

// True when the failure ends the run as the user's: the refused profile
// confirmation, or any failure once the user ended the program after `mark`
// (its driver no longer answers then).
bool ended_by_user(const std::exception& failure, const config::UserStopMark& mark);

struct EndingTexts {
    std::string mission;        // names the mission in its notices: "Download Prepop Dokumen Lain"
    std::string progress_base;  // "Misi Download Dokumen Lain", before "Selesai Sebagian: ..."
};

// The part of a complete run's progress text before " Selesai.".
std::string progress_base(const std::string& done_progress);

// Logs, sets the progress text and sends the notice of a partial run, one that
// did nothing or one stopped at its set-up; `summary` counts what it obtained
// and missed. Nothing for the other endings.
void tell_unfinished(Ending ending, const EndingTexts& texts, const std::string& summary);

}  // namespace pellum::modules
