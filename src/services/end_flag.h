#pragma once

namespace regrow {

// The game's end flag: true once the game has ended. Raised by EndGame
// (environment/end_game.h), read by the ledger and the taps below and above
// it, who find it as the scene's one EndFlag.
class EndFlag {
public:
    bool end = false;

protected:
    ~EndFlag() = default;
};

}  // namespace regrow
