#pragma once
// Poppler builds its process-wide state (global parameters, the system's fonts)
// when a first document opens and tears it down when the last one closes, which
// costs more than reading a one-page slip. A run over many files holds a
// PopplerState for its length, so that each file costs only its own parsing.
//
//     const pdf::PopplerState held;
//     for (const auto& file : files) texts.push_back(pdf::read_page_texts(file));

#include <memory>

namespace poppler {
class document;
}

namespace pellum::pdf {

// Any thread; instances may overlap.
class PopplerState {
public:
    PopplerState();
    ~PopplerState();
    PopplerState(const PopplerState&) = delete;
    PopplerState& operator=(const PopplerState&) = delete;

private:
    std::unique_ptr<poppler::document> open_document_;  // its life is the state's
};

}  // namespace pellum::pdf
