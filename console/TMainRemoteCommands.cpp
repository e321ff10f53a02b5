// TMain: the login of a remote connection and its commands, one line at a time.
#include "console/TMain.h"

#include "console/LogLine.h"
#include "console/RemoteProtocol.h"
#include "link/cQZ98.h"
#include "platform/Messages.h"
#include "setup/TTestCelle.h"
#include "setup/TTestMem.h"
#include "setup/TTestOscilloscopio.h"
#include "storage/SharedState.h"

#include <QLabel>
#include <QMenu>
#include <QTcpSocket>
#include <QTextEdit>
#include <functional>

namespace {

const QString kUnitOff = QStringLiteral("Centralina non collegata");
// The reply to a command refused or a field not taken; nothing else follows for that line.
const QString kRefused = QStringLiteral("ERRORE");

// The program's version, compiled in from the project's version.
QString ProgramVersion()
{
    // The define must be a string literal, since QStringLiteral takes nothing else. An empty one
    // becomes "0.0.0", so the "SW:" line of Release has text after the colon.
    const QString version = QStringLiteral(ORVANE_VERSION);
    return version.isEmpty() ? QStringLiteral("0.0.0") : version;
}

// Whole and case-sensitive, in a time that does not tell how much of the text matched.
bool EqualInConstantTime(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    if (x.size() != y.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < x.size(); ++i)
        diff |= static_cast<unsigned char>(x[i] ^ y[i]);
    return diff == 0;
}

}  // namespace

// The command table of a logged-in connection, for one line.
class RemoteCommands {
public:
    // Built as a temporary for a single line. The id is kept beside the socket because Exit and
    // Oscilloscope refer to the connection by its id, which is not reused as a list position would
    // be.
    RemoteCommands(TMain& main, quint64 id, QTcpSocket* socket, const QString& line)
        : main_(main), id_(id), socket_(socket), line_(line)
    {
    }

    // Every entry whose test holds acts, in the table's order; then "OK" when one did.
    void Run()
    {
        // No word in the table is the start of another, so with the present entries at most one
        // acts on a line. Keep that in mind when adding a word: "stop" and "stop_x" would both act
        // on "stop_x".
        bool matched = false;
        for (const Entry& e : kTable) {
            if (!Holds(e))
                continue;
            matched = true;
            // A handler returns Refused before its first Send, so the client gets "ERRORE" alone
            // and never a success text followed by a refusal. New handlers must check first and
            // reply afterwards.
            if ((this->*e.act)() == Outcome::Refused) {
                Send(kRefused);
                return;
            }
        }
        // This closes the reply of each line that is not refused, after whatever lines the handler
        // sent. An empty line while no remote test runs matches nothing and gets "Unknown
        // command..".
        Send(matched ? QStringLiteral("OK") : QStringLiteral("Unknown command.."));
    }

private:
    enum class Outcome { Done, Refused };
    enum class Test { WholeLine, Prefix, EmptyInTest };
    struct Entry {
        const char* word;
        int length;  // characters compared by a prefix test
        Test test;
        Outcome (RemoteCommands::*act)();
    };
    // The size must equal the number of rows in the definition. With a row too few, the last entry
    // would be zero-filled: a null word tested as WholeLine equals an empty line, and its null act
    // would be called.
    static const Entry kTable[18];

    bool Holds(const Entry& e) const
    {
        const QString word = QString::fromLatin1(e.word);
        switch (e.test) {
        case Test::WholeLine: return line_ == word;
        // The length, not the word, sets how much of the line is compared. With 5, "reset now" is
        // cut to "reset" and matches; a length below the word's own could never match.
        case Test::Prefix: return line_.left(e.length) == word;
        case Test::EmptyInTest: return line_.isEmpty() && main_.remote_.RemoteMode != RemoteTest::None;
        }
        return false;
    }

    void Send(const QString& text) { main_.SendRemote(socket_, text); }
    bool UnitOn() const { return main_.link_.ControlUnitOn && main_.UnitLink(); }
    // A program transfer or an end of lot is under way: nothing may change the program or the
    // configuration beneath it.
    bool Busy() const
    {
        // The tick's automatic end of lot runs inside Partita1Click, which marks it running.
        return main_.transfer_.SendMode != SendMode::None || main_.endOfLot_.EndOfLotRunning;
    }
    // The port is the status poll's, with no test or procedure running on it.
    bool PortFree() const
    {
        return main_.link_.LoopMode == LoopMode::Poll && !(main_.UnitLink() && main_.UnitLink()->ReaderRunning());
    }
    // A remote test takes the port only from the status poll, with no procedure running.
    bool TestAllowed() const { return !Busy() && PortFree(); }
    void EnableMenus(bool on)
    {
        main_.Lavorazione->menuAction()->setEnabled(on);
        main_.Assistenza1->menuAction()->setEnabled(on);
    }
    void TestsEnded()
    {
        main_.SetLoopMode(LoopMode::Poll);
        main_.remote_.RemoteMode = RemoteTest::None;
    }
    Outcome Exit()
    {
        if (RemoteConnection* c = main_.FindRemote(id_)) {
            c->RemoteLoggedIn = false;
            c->NotLoggedInSince = RemoteGuard::Now();
        }
        main_.Memo1->hide();
        return Outcome::Done;
    }

    Outcome Print()
    {
        // Skips the five letters of the word and one separator: "print ciao" shows "ciao", and
        // "print" alone adds an empty line.
        main_.MemoLine(line_.mid(6));
        return Outcome::Done;
    }

    Outcome Reset()
    {
        // The reply goes out first, then the link state is marked for a new start. With
        // ControlUnitOn false, UnitOn fails and the tests answer kUnitOff until the flag is set
        // again.
        Send(QStringLiteral("RESET OK"));
        UnitLinkState& link = main_.link_;
        link.LineCountChanged = true;
        link.BoardInitPending = true;
        link.ControlUnitOn = false;
        link.BoardIdentified = false;
        link.CurrentProgramNumber = kNoProgramKnown;
        main_.MemoLine(QStringLiteral("Riavvio Centralina.. attendere"));
        return Outcome::Done;
    }

    Outcome RunDir()
    {
        Send(main_.ExePath());
        return Outcome::Done;
    }

    Outcome TareUpdate()
    {
        Send(QStringLiteral("RELOAD TARA OK"));
        main_.MemoLine(QStringLiteral("aggiornamento KAPPA... attendere"));
        return Outcome::Done;
    }

    Outcome Reload()
    {
        // The unit takes no program line while a test holds the port: the program could not go.
        if (Busy() || main_.remote_.RemoteMode != RemoteTest::None || !PortFree())
            return Outcome::Refused;
        Send(QStringLiteral("RELOAD OK"));
        const int number = main_.link_.CurrentProgramNumber;
        if (number > 0 && main_.link_.MachineState > 0) {
            // A program that cannot be loaded leaves another one in the editor: that is not sent.
            QString error;
            if (!main_.LoadProgram(number)) {
                LogLine(QStringLiteral("Ricarico remoto: programma %1 non caricato, non trasmesso").arg(number));
            } else if (!main_.BuildCommands(&error)) {
                LogLine(QStringLiteral("Ricarico remoto: ") + error);
            } else {
                main_.ShowProgram();
                main_.ArmProgramTransfer();
            }
        }
        main_.MemoLine(QStringLiteral("Ricarico programma lavorazione... attendere"));
        return Outcome::Done;
    }

    Outcome SetKappa()
    {
        if (Busy())
            return Outcome::Refused;
        const std::optional<RemoteProtocol::KappaField> field = RemoteProtocol::ReadKappaField(line_);
        if (!field)
            return Outcome::Refused;
        // The line is a digit character and the factors are indexed from 1: '3' - '0' gives
        // LineKappa[3]. The range test keeps any other character from becoming an index outside 1
        // to 4.
        if (field->Line >= QLatin1Char('1') && field->Line <= QLatin1Char('4'))
            main_.State().Machine.LineKappa[size_t(field->Line.unicode() - '0')] = field->Kappa;
        // The confirmation is sent only after the save has succeeded; a failed save answers
        // "ERRORE".
        if (!main_.SaveMachineConfig())
            return Outcome::Refused;
        Send(QStringLiteral("SET KAPPA"));
        return Outcome::Done;
    }

    Outcome Release()
    {
        Send(main_.windowTitle());
        Send(QStringLiteral("SW:") + ProgramVersion());
        Send(QStringLiteral("FW:") + main_.link_.FirmwareVersion);
        return Outcome::Done;
    }

    Outcome CellTest()
    {
        if (!TestAllowed())
            return Outcome::Refused;
        Send(QStringLiteral("TEST CELLE"));
        main_.remote_.RemoteMode = RemoteTest::CellTest;
        if (UnitOn())
            main_.SetLoopMode(LoopMode::CellTest);
        else
            Send(kUnitOff);
        return Outcome::Done;
    }

    Outcome RequestKappa()
    {
        Send(QStringLiteral("REQ KAPPA"));
        Send(RemoteProtocol::WeightFactorLine(main_.State().Machine.LineKappa));
        return Outcome::Done;
    }

    Outcome RequestConfig()
    {
        const TMainSettings& s = main_.settings_;
        Send(QStringLiteral("REQ CFG"));
        Send(QStringLiteral("CFG=") + RemoteProtocol::ConfigText(main_.State().Machine, s, s.WeightMultiplier));
        return Outcome::Done;
    }

    Outcome SetConfig()
    {
        if (Busy())
            return Outcome::Refused;
        // Every field is read and checked before any is stored.
        const std::optional<RemoteProtocol::ConfigFields> f = RemoteProtocol::ReadConfigFields(line_.mid(8));
        // The text after the eight characters of "set_cfg=" is taken as a whole: one bad field
        // refuses the line and the configuration stays as it was.
        if (!f)
            return Outcome::Refused;
        RemoteProtocol::StoreConfigFields(*f, main_.State().Machine, main_.settings_);
        // Both saves run before either result is looked at, so a failure of the first does not
        // skip the second.
        const bool configSaved = main_.SaveConfig();
        const bool machineSaved = main_.SaveMachineConfig();
        // Marked even when a save failed, because the values in memory have already changed and
        // the unit has to be set up again from them.
        UnitLinkState& link = main_.link_;
        link.LineCountChanged = true;
        link.BoardInitPending = true;
        link.CurrentProgramNumber = kNoProgramKnown;
        if (!configSaved || !machineSaved)
            return Outcome::Refused;
        Send(QStringLiteral("SET_CFG"));
        return Outcome::Done;
    }

    Outcome TareTest()
    {
        if (!TestAllowed())
            return Outcome::Refused;
        Send(QStringLiteral("TARA CELLE"));
        if (!UnitOn()) {
            Send(kUnitOff);
            return Outcome::Done;
        }
        if (main_.UnitLink()->RequestCells(QStringLiteral("R"), cQZ98::kCellReply)) {
            main_.UnitLink()->GetCells(main_.cellValues_);
            QString tares;
            for (size_t cell = 1; cell <= 4; ++cell)
                tares += main_.cellValues_.Celle[cell] + QLatin1Char(' ');
            Send(tares);
        }
        return Outcome::Done;
    }

    Outcome StoredTest()
    {
        if (!TestAllowed())
            return Outcome::Refused;
        Send(QStringLiteral("TEST NETTO"));
        if (!UnitOn()) {
            Send(kUnitOff);
            return Outcome::Done;
        }
        main_.SetLoopMode(LoopMode::StoredTest);
        main_.remote_.RemoteMode = RemoteTest::StoredTest;
        EnableMenus(false);
        if (main_.UnitLink()->StartStoredTest(cQZ98::kStoredTestReply))
            Send(QStringLiteral("L1 L2 L3 L4"));
        else
            TestsEnded();
        return Outcome::Done;
    }

    Outcome Oscilloscope()
    {
        const QString argument = line_.mid(9, 5);
        if (!RemoteProtocol::TraceArgumentValid(argument) || !TestAllowed())
            return Outcome::Refused;
        Send(QStringLiteral("TEST OSC"));
        main_.MemoLine(QStringLiteral("oscilloscopio remoto avviato.. attendere"));
        main_.MemoLine(QStringLiteral("valore trigger=") + line_.mid(9, 4));
        if (!UnitOn()) {
            Send(kUnitOff);
            return Outcome::Done;
        }
        main_.SetLoopMode(LoopMode::Oscilloscope);
        EnableMenus(false);
        if (!main_.UnitLink()->StartTrace(argument)) {
            TestsEnded();
            return Outcome::Refused;
        }
        main_.SetTraceCapture(1);
        main_.remote_.RemoteMode = RemoteTest::Oscilloscope;
        main_.remote_.TraceClientId = id_;
        return Outcome::Done;
    }

    // The empty line while a remote test runs: the cell or net values the loop shows.
    Outcome TestValues()
    {
        std::function<QString(int)> shown;
        if (main_.remote_.RemoteMode == RemoteTest::CellTest && main_.Forms.TestCelle)
            shown = [&form = *main_.Forms.TestCelle](int line) { return form.CellText(line); };
        else if (main_.remote_.RemoteMode == RemoteTest::StoredTest && main_.Forms.TestMem)
            shown = [&form = *main_.Forms.TestMem](int line) { return form.NetText(line); };
        if (shown) {
            QString values;
            for (int line = 1; line <= 4; ++line)
                values += shown(line) + QLatin1Char(' ');
            Send(values);
        }
        return Outcome::Done;
    }

    Outcome Status()
    {
        Send(QStringLiteral("program/") + main_.StatusPanel(0)->text());
        Send(QStringLiteral("Speed/") + main_.StatusPanel(1)->text());
        Send(QStringLiteral("Stato/") + main_.StatusPanel(3)->text());
        return Outcome::Done;
    }

    Outcome Stop()
    {
        // The same text whichever test runs, or none. EndRemoteTest chooses by RemoteMode, and for
        // the stored test and the trace it clears the mode only if the unit's stop succeeds.
        Send(QStringLiteral("STOP TEST CELLE"));
        main_.EndRemoteTest();
        return Outcome::Done;
    }

    TMain& main_;
    quint64 id_;
    QTcpSocket* socket_;
    QString line_;
};

// A trailing blank or "=" belongs to the word, so "set_kappa" without its blank is unknown. Apart
// from "req_cfg", each prefix length is the word's own length; change the two together.
const RemoteCommands::Entry RemoteCommands::kTable[18] = {
    {"exit", 0, Test::WholeLine, &RemoteCommands::Exit},
    {"print", 5, Test::Prefix, &RemoteCommands::Print},
    {"reset", 5, Test::Prefix, &RemoteCommands::Reset},
    {"rundir", 6, Test::Prefix, &RemoteCommands::RunDir},
    {"req_taraupdate", 14, Test::Prefix, &RemoteCommands::TareUpdate},
    {"reload", 6, Test::Prefix, &RemoteCommands::Reload},
    {"set_kappa ", 10, Test::Prefix, &RemoteCommands::SetKappa},
    {"release", 7, Test::Prefix, &RemoteCommands::Release},
    {"test_celle", 10, Test::Prefix, &RemoteCommands::CellTest},
    {"req_kappa", 9, Test::Prefix, &RemoteCommands::RequestKappa},
    // Nine characters against the seven of the word: only the whole line.
    {"req_cfg", 9, Test::Prefix, &RemoteCommands::RequestConfig},
    {"set_cfg=", 8, Test::Prefix, &RemoteCommands::SetConfig},
    {"test_tara", 9, Test::Prefix, &RemoteCommands::TareTest},
    {"test_netto", 10, Test::Prefix, &RemoteCommands::StoredTest},
    {"test_osc ", 9, Test::Prefix, &RemoteCommands::Oscilloscope},
    {"", 0, Test::EmptyInTest, &RemoteCommands::TestValues},
    {"status", 6, Test::Prefix, &RemoteCommands::Status},
    {"stop", 4, Test::Prefix, &RemoteCommands::Stop},
};

void TMain::HandleRemoteLine(quint64 id, const QString& line)
{
    RemoteConnection* c = FindRemote(id);
    if (!c)
        return;
    // A box the link opens for a failed command is shown without holding the console.
    BoxesDoNotWait boxes;
    if (c->RemoteLoggedIn) {
        RemoteCommands(*this, id, c->Socket, line).Run();
        return;
    }
    // The identification line itself is never logged or shown.
    const QString& expected = settings_.RemoteClientId;
    if (!expected.isEmpty() && EqualInConstantTime(line, expected)) {
        c->RemoteLoggedIn = true;
        c->Refusals = 0;
        remote_.Delays.LoggedIn(c->Peer);
        LogLine(QStringLiteral("Login remoto da ") + c->Peer);
        SendRemote(c->Socket, QStringLiteral("accesso da remoto autorizzato"));
        Memo1->show();
        Memo1->clear();
        MemoLine(QStringLiteral("Login from Remote"));
    } else {
        // Answered after a delay that grows with the refusals from the address (RemoteWatch).
        const double now = RemoteGuard::Now();
        ++c->Refusals;
        c->Held = true;
        c->HeldSince = now;
        c->HeldFor = remote_.Delays.Refused(c->Peer, now);
        RemoteLog(c->Peer, QStringLiteral("Login remoto non autorizzato da ") + c->Peer);
    }
}

void TMain::SetTraceCapture(int running)
{
    if (Forms.TestOscilloscopio)
        Forms.TestOscilloscopio->SetRunning(running);
}
