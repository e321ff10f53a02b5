// The cell values and cell tares replies ("Q", "R"): six 4-character fields and the CR.
#include "FuzzSupport.h"
#include "link/cQZ98.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    const QByteArray reply = fuzz::Bytes(data, size);
    rcTestCelle cells;
    cells.Celle[1] = QStringLiteral("keep");
    const bool parsed = cQZ98::ParseCells(reply, cells);
    if (!parsed && cells.Celle[1] != QStringLiteral("keep"))
        std::abort();
    if (parsed)
        for (int i = 1; i <= 6; ++i)
            if (cells.Celle[size_t(i)].size() != 4)
                std::abort();
    return 0;
}
