#pragma once
// The tests' way into the reader's queue.
#include "link/tCalibrazioneLinee.h"

#include <cstddef>

class tCalibrazioneLineeTestAccess {
public:
    static size_t Queued(const tCalibrazioneLinee& reader) { return reader.Queued(); }
};
