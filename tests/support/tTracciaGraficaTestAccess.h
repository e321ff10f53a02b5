#pragma once
// The tests' way into the reader's queue.
#include "link/tTracciaGrafica.h"

#include <cstddef>

class tTracciaGraficaTestAccess {
public:
    static size_t Queued(const tTracciaGrafica& reader) { return reader.Queued(); }
};
