#pragma once
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "records/data.h"
#include "records/saved_record.h"

namespace regrow {

class TapTally;
class OxygenAffect;

// Play time over every run since the last new game, and the summary once the
// bar is full.
class Timer final : public Component, public SavedRecord {
public:
    TapTally* tap = nullptr;
    OxygenAffect* oxygen = nullptr;
    float timer = 0;
    Ref<Text> timerText;  // the summary label
    bool finish = false;
    std::string myJsonStringTimer;

    void ChaseTime();
    void DisplayTimerText();
    void DestroyTimerText();

    bool gameFinishedNow() const { return gameFinished; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    bool begin = false;
    bool gameFinished = false;
    bool endedWhenStored = false;  // the play time of an ended game stays as it ended
};

}  // namespace regrow
