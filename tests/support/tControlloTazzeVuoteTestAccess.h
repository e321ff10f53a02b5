#pragma once
// The tests' way into the reader's queue.
#include "link/tControlloTazzeVuote.h"

#include <cstddef>

class tControlloTazzeVuoteTestAccess {
public:
    static size_t Queued(const tControlloTazzeVuote& reader) { return reader.Queued(); }
};
