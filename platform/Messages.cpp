#include "Messages.h"

#include "QtMessages.h"

#include <atomic>

namespace {
std::atomic<IMessages*> g_messages{nullptr};
}

IMessages& Messages()
{
    static QtMessages real;
    IMessages* m = g_messages.load();
    return m ? *m : real;
}

void SetMessages(IMessages* messages)
{
    g_messages.store(messages);
}
