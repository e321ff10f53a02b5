/*
 * Routes every message to the target in force at that moment: the one given to SetMessages, else
 * the default, else a plain writer to standard error. Messages() puts a forwarding object in front
 * of that choice while the calling thread's counter is above zero, and the two guard classes work
 * only by moving that counter. The two target pointers are atomic and shared by all threads, while
 * the counter belongs to one thread.
 */
#include "platform/Messages.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<IMessages*> g_messages{nullptr};
std::atomic<IMessages*> g_default{nullptr};

class StderrMessages : public IMessages {
public:
    void Beep() override {}
    void Error(const QString& text) override { Print("Errore", text); }
    void Warning(const QString& text) override { Print("Attenzione", text); }
    void Information(const QString& text) override { Print("Informazione", text); }
    bool YesNo(const QString& text) override
    {
        Print("Domanda", text);
        return false;
    }
    bool OkCancel(const QString& text) override
    {
        Print("Informazione", text);
        return false;
    }

private:
    static void Print(const char* kind, const QString& text)
    {
        std::fprintf(stderr, "%s: %s\n", kind, text.toLocal8Bit().constData());
    }
};
// Counts the nested guards of this thread, so an inner BoxesDoNotWait that ends leaves the outer
// one in force.
thread_local int t_doNotWait = 0;

IMessages& Installed()
{
    static StderrMessages plain;
    if (IMessages* m = g_messages.load())
        return *m;
    if (IMessages* m = g_default.load())
        return *m;
    return plain;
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
    case MessageKind::Warning: Warning(text); break;
    case MessageKind::Information: Information(text); break;
    // Beep and Confirmation have no case of their own and are shown as errors.
    default: Error(text); break;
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

void SetDefaultMessages(IMessages* messages)
{
    g_default.store(messages);
}

BoxesDoNotWait::BoxesDoNotWait()
{
    ++t_doNotWait;
}

BoxesDoNotWait::~BoxesDoNotWait()
{
    --t_doNotWait;
}

// Keeps the whole depth instead of taking one off: under two BoxesDoNotWait the counter goes from
// 2 to 0, and back to 2 when this ends.
BoxesWait::BoxesWait() : saved_(t_doNotWait)
{
    t_doNotWait = 0;
}

BoxesWait::~BoxesWait()
{
    t_doNotWait = saved_;
}
