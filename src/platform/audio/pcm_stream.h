#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace regrow {

// A clip made while it plays, a piece at a time: music too long to keep in
// memory whole. It loops by itself; Read is called on the audio thread and
// must not block or allocate.
class PcmStream {
public:
    virtual ~PcmStream() = default;
    virtual int sampleRate() const = 0;
    // The next `count` mono samples.
    virtual void Read(std::int16_t* out, int count) = 0;
};

// A fresh stream from its start for a clip name, or null for a clip that is
// not streamed.
using StreamSource = std::function<std::unique_ptr<PcmStream>(std::string_view name)>;

}  // namespace regrow
