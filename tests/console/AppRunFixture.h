#pragma once
// The program itself run as a process on the fixture's folder and simulated unit, for the tests
// that kill it and start it again; waits are on conditions, never fixed sleeps.
#include "LotRoadFixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

class AppRunFixture : public LotRoadFixture {
protected:
    // The environment the program runs in: this folder, the simulated unit, no display.
    QProcessEnvironment AppEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANE_DIR"), dir.Path());
        env.insert(QStringLiteral("ORVANE_COM1"), QString::fromStdString(sim.SlavePath()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.Path());
        return env;
    }
    void Launch(QProcess& program, const QProcessEnvironment& env)
    {
        program.setProcessEnvironment(env);
        program.setProgram(QStringLiteral(ORVANE_APP));
        program.start();
        ASSERT_TRUE(program.waitForStarted(10000));
    }
    void Launch(QProcess& program) { Launch(program, AppEnvironment()); }
    // Waits, without a fixed sleep, until the condition holds; false after a generous minute.
    template <class Condition>
    static bool WaitFor(Condition condition)
    {
        for (int i = 0; i < 1200; ++i) {
            if (condition())
                return true;
            QThread::msleep(50);
        }
        return condition();
    }
    // How many times the unit received the line.
    size_t Seen(const std::string& line) const
    {
        size_t n = 0;
        for (const auto& l : sim.Lines())
            n += l == line;
        return n;
    }
};
