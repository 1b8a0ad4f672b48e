// The outcome of decoding a save file: the progress record, or why and where decoding stopped.
#pragma once

#include <utility>
#include <variant>

#include "data/save/GameSaveData.h"
#include "data/save/SaveFileError.h"

namespace deadeye {

class SaveDecodeResult {
public:
    SaveDecodeResult(GameSaveData record) : outcome_(std::move(record)) {}
    SaveDecodeResult(SaveFileError error) : outcome_(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<GameSaveData>(outcome_); }
    explicit operator bool() const { return Ok(); }

    // Only when Ok().
    const GameSaveData& Record() const { return std::get<GameSaveData>(outcome_); }
    GameSaveData& Record() { return std::get<GameSaveData>(outcome_); }
    // Only when !Ok().
    const SaveFileError& Error() const { return std::get<SaveFileError>(outcome_); }

private:
    std::variant<GameSaveData, SaveFileError> outcome_;
};

}  // namespace deadeye
