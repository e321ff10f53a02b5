#pragma once
// The whole console on a scratch program folder, with the control unit simulated on COM 1.
#include "EditSettings.h"
#include "FormControl.h"
#include "RecordingMessages.h"
#include "StoreCalls.h"
#include "TMainTestAccess.h"
#include "TempDir.h"
#include "console/AppForms.h"
#include "console/TMain.h"
#include "link/cQZ98.h"
#include "platform/ModalForm.h"
#include "storage/EventLog.h"
#include "storage/SharedState.h"
#include "tools/unitsim/UnitSim.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

class ConsoleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetEventLogFolder(QString());
        qputenv("ORVANE_DIR", QFile::encodeName(dir.Path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.Path()));
        ASSERT_TRUE(sim.Start());
        ::setenv("ORVANE_COM1", sim.SlavePath().c_str(), 1);
        main = std::make_unique<TMain>();
        forms = std::make_unique<AppForms>(*main);
    }
    void TearDown() override
    {
        SetModalHandler({});
        forms.reset();
        main.reset();
        sim.Stop();
        ::unsetenv("ORVANE_COM1");
        qunsetenv("ORVANE_DIR");
    }

    // A console made anew and never started, the old one gone first.
    void NewConsole()
    {
        forms.reset();
        main.reset();
        main = std::make_unique<TMain>();
        forms = std::make_unique<AppForms>(*main);
    }
    // Start-up as the window's first show runs it; the timer is stopped again so that the test
    // drives the ticks itself.
    void Start(const QStringList& arguments = {})
    {
        main->SetArguments(arguments);
        TMainTestAccess::FormShow(*main);
        Control<QTimer>(*main, "Timer1")->stop();
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            TMainTestAccess::Timer1Timer(*main);
    }
    // Runs ticks until the next status poll has been made (at most 12).
    void NextPoll()
    {
        const size_t before = Polls();
        for (int i = 0; i < 12 && Polls() == before; ++i)
            TMainTestAccess::Timer1Timer(*main);
    }
    size_t Polls() const
    {
        size_t n = 0;
        for (const auto& l : sim.Lines())
            n += l == "A";
        return n;
    }
    size_t Count(const std::string& line) const
    {
        size_t n = 0;
        for (const auto& l : sim.Lines())
            n += l == line;
        return n;
    }
    void Trigger(const char* item) { main->Item(QString::fromLatin1(item))->trigger(); }
    // Whether an error box with the text was shown.
    bool Told(const QString& text) const
    {
        const auto errors = messages.Texts(MessageKind::Error);
        return std::find(errors.begin(), errors.end(), text) != errors.end();
    }
    QByteArray File(const QString& name) const { return dir.Read(name); }
    QStringList LogTexts() const
    {
        QStringList texts;
        for (const QByteArray& line : File(QStringLiteral("qz8_6l.log")).split('\n')) {
            const int bar = line.indexOf(" | ");
            if (bar >= 0)
                texts << QString::fromLatin1(line.mid(bar + 3)).trimmed();
        }
        return texts;
    }
    QString Panel(int i) const { return main->StatusPanel(i)->text(); }

    TempDir dir;
    TempDir home;
    UnitSim sim;
    RecordingMessages messages;
    std::unique_ptr<TMain> main;
    std::unique_ptr<AppForms> forms;
};
