#include "Messages.h"

#include "QtMessages.h"

#include <atomic>

namespace {
std::atomic<IMessages*> g_messages{nullptr};
thread_local int t_doNotWait = 0;

IMessages& Installed()
{
    static QtMessages real;
    IMessages* m = g_messages.load();
    return m ? *m : real;
}

// Turns the boxes of the messages in use into boxes that do not wait.
class NotWaiting : public IMessages {
public:
    void Beep() override { Installed().Beep(); }
    void Error(const QString& text) override { Installed().Notify(MessageKind::Error, text); }
    void Warning(const QString& text) override { Installed().Notify(MessageKind::Warning, text); }
    void Information(const QString& text) override { Installed().Notify(MessageKind::Information, text); }
    bool YesNo(const QString& text) override { return Installed().YesNo(text); }
    bool OkCancel(const QString& text) override { return Installed().OkCancel(text); }
    void Notify(MessageKind kind, const QString& text) override { Installed().Notify(kind, text); }
};
}  // namespace

void IMessages::Notify(MessageKind kind, const QString& text)
{
    switch (kind) {
    case MessageKind::Warning:
        Warning(text);
        break;
    case MessageKind::Information:
        Information(text);
        break;
    default:
        Error(text);
        break;
    }
}

IMessages& Messages()
{
    static NotWaiting notWaiting;
    if (t_doNotWait > 0)
        return notWaiting;
    return Installed();
}

void SetMessages(IMessages* messages)
{
    g_messages.store(messages);
}

BoxesDoNotWait::BoxesDoNotWait()
{
    ++t_doNotWait;
}

BoxesDoNotWait::~BoxesDoNotWait()
{
    --t_doNotWait;
}

BoxesWait::BoxesWait() : saved_(t_doNotWait)
{
    t_doNotWait = 0;
}

BoxesWait::~BoxesWait()
{
    t_doNotWait = saved_;
}
