#include "Messages.h"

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
}  // namespace

IMessages& Messages()
{
    static StderrMessages plain;
    if (IMessages* m = g_messages.load())
        return *m;
    if (IMessages* m = g_default.load())
        return *m;
    return plain;
}

void SetMessages(IMessages* messages)
{
    g_messages.store(messages);
}

void SetDefaultMessages(IMessages* messages)
{
    g_default.store(messages);
}
