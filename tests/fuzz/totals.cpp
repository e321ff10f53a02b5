// The totals replies ("V", "v"): fifteen 8-digit totals and the CR.
#include "FuzzSupport.h"
#include "link/cQZ98.h"
#include "platform/Ansi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    const QString reply = Ansi::Decode(fuzz::Bytes(data, size));
    rcRichiestaTotali totals;
    if (cQZ98::ParseTotals(reply, totals)) {
        QString joined;
        for (int i = 1; i <= 15; ++i)
            joined += totals.Totali[size_t(i)];
        if (joined + QLatin1Char('\r') != reply)
            std::abort();
    }
    return 0;
}
