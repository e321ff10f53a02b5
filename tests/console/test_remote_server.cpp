// The remote-control server through a real TCP client on 127.0.0.1: login, reception of lines,
// the replies of the commands that only read, connection events, socket errors and the port.
#include "FormControl.h"
#include "RemoteFixture.h"
#include "TMainTestAccess.h"

#include <QTextEdit>
#include <sys/socket.h>

namespace {

using L = QStringList;

class RemoteServer : public RemoteFixture {};

TEST_F(RemoteServer, LoginTakesTheWholeIdentificationLineAndLogsOnlyTheAddress)
{
    StartServer();
    Control<QTextEdit>(*main, "Memo1")->setPlainText(QStringLiteral("riga di prima"));
    RemoteClient* c = &Connect();
    const L refused{QStringLiteral("accesso da remoto non autorizzato")};
    int onThisConnection = 0;
    for (const QString& wrong : {QStringLiteral("status"), QStringLiteral("exit"), QString(), kRemoteId.left(21),
                                 kRemoteId + QLatin1Char('x'), kRemoteId.toUpper(), QLatin1Char(' ') + kRemoteId}) {
        // Three refused lines close a connection; the next one is refused the same way.
        if (onThisConnection == 3) {
            EXPECT_TRUE(c->WaitDisconnected());
            c = &Connect();
            onThisConnection = 0;
        }
        EXPECT_EQ(SayRefused(*c, wrong), refused) << wrong.toStdString();
        ++onThisConnection;
    }
    EXPECT_FALSE(Control<QTextEdit>(*main, "Memo1")->isVisibleTo(main.get()));
    EXPECT_EQ(c->Say(kRemoteId), L{QStringLiteral("accesso da remoto autorizzato")});
    EXPECT_TRUE(Control<QTextEdit>(*main, "Memo1")->isVisibleTo(main.get()));
    EXPECT_EQ(Control<QTextEdit>(*main, "Memo1")->toPlainText(), QStringLiteral("Login from Remote"));
    // Logged in, the identification line is a command like any other.
    EXPECT_EQ(c->Say(kRemoteId), L{QStringLiteral("Unknown command..")});

    // The seven refusals came within a minute: one line.
    const QStringList log = LogTexts();
    EXPECT_EQ(log.count(QStringLiteral("Login remoto non autorizzato da 127.0.0.1")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Login remoto da 127.0.0.1")), 1);
    EXPECT_FALSE(File(QStringLiteral("qz8_6l.log")).contains("OrvaneRemote"));
    EXPECT_FALSE(Control<QTextEdit>(*main, "Memo1")->toPlainText().contains(QStringLiteral("OrvaneRemote")));
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(RemoteServer, WithoutAnIdentificationTextNoLoginSucceeds)
{
    StartServer(QString());
    RemoteClient& c = Connect();
    for (const QString& line : {QString(), kRemoteId, QStringLiteral("remote-id")}) {
        ASSERT_FALSE(main->Remote().Connections.front().RemoteLoggedIn);
        EXPECT_EQ(SayRefused(c, line), L{QStringLiteral("accesso da remoto non autorizzato")});
    }
    // Refused three times, the connection is closed.
    EXPECT_TRUE(c.WaitDisconnected());
}

TEST_F(RemoteServer, ReadOnlyCommandsReplyByteForByte)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    // The expected line is built in pieces: 17 characters of fixed text, 4 x 2, 4 x 2, 16 x 2 and
    // 1 more make 66, after the 4 of "CFG=". The size check that follows guards this text against
    // a miscounted blank before it is compared with the reply.
    const QString cfg = QStringLiteral("CFG=415  0100 0021010") + QStringLiteral("20").repeated(4) +
                        QStringLiteral("60").repeated(4) + QStringLiteral(" 2").repeated(16) + QStringLiteral("1");
    ASSERT_EQ(cfg.size(), 4 + 66);
    // The cases run in this order on one logged-in connection, and the Panel and title texts are
    // read when the table is built, so no command may change them before its turn. The table also
    // fixes how a line is matched: "rundir" accepts more text after it, "req_cfg" does not even
    // accept a blank, and capitals or a shortened name are unknown.
    const struct {
        QString line;
        L replies;
    } cases[] = {
        {QStringLiteral("rundir"), {main->ExePath(), QStringLiteral("OK")}},
        {QStringLiteral("rundir/ e altro"), {main->ExePath(), QStringLiteral("OK")}},
        {QStringLiteral("req_kappa"),
         {QStringLiteral("REQ KAPPA"), QStringLiteral("1000 1000 1000 1000 "), QStringLiteral("OK")}},
        {QStringLiteral("req_cfg"), {QStringLiteral("REQ CFG"), cfg, QStringLiteral("OK")}},
        {QStringLiteral("req_cfg "), {QStringLiteral("Unknown command..")}},
        {QStringLiteral("req_cf"), {QStringLiteral("Unknown command..")}},
        {QStringLiteral("release"),
         {main->windowTitle(), QStringLiteral("SW:0.1.0"), QStringLiteral("FW:") + main->Link().FirmwareVersion,
          QStringLiteral("OK")}},
        {QStringLiteral("status"),
         {QStringLiteral("program/") + Panel(0), QStringLiteral("Speed/") + Panel(1),
          QStringLiteral("Stato/") + Panel(3), QStringLiteral("OK")}},
        {QStringLiteral("req_taraupdate"), {QStringLiteral("RELOAD TARA OK"), QStringLiteral("OK")}},
        {QStringLiteral("stop"), {QStringLiteral("STOP TEST CELLE"), QStringLiteral("OK")}},
        {QStringLiteral("print"), {QStringLiteral("OK")}},
        {QStringLiteral("EXIT"), {QStringLiteral("Unknown command..")}},
        {QStringLiteral("exi"), {QStringLiteral("Unknown command..")}},
        {QString(), {QStringLiteral("Unknown command..")}},
        {QStringLiteral("sto"), {QStringLiteral("Unknown command..")}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(c.Say(k.line), k.replies) << k.line.toStdString();
    // The table takes the firmware and state texts from the console itself, so an empty text on
    // both sides would pass there. These two lines pin the real values, trailing blanks included.
    EXPECT_EQ(main->Link().FirmwareVersion, QStringLiteral("QZ98 SIM 1.0"));
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Accesa    "));
    // Four unknown commands follow "print" in the table, so the empty last line also shows that
    // they write nothing to the memo.
    EXPECT_EQ(MemoLast(), QString());  // "print" alone adds an empty line
    EXPECT_TRUE(MemoLines().contains(QStringLiteral("aggiornamento KAPPA... attendere")));
    // Each reply line ends with CR LF, nothing else is sent.
    EXPECT_TRUE(c.Bytes().startsWith("accesso da remoto autorizzato\r\n" + main->ExePath().toLatin1() + "\r\nOK\r\n"));
    EXPECT_TRUE(c.Pending().isEmpty());
    EXPECT_TRUE(sim.Lines().empty());  // none of them talks to the unit
}

TEST_F(RemoteServer, PrintShowsTheTextAsItCameAndExitLogsOut)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    EXPECT_EQ(c.Say(QStringLiteral("print <b>grassetto</b> <img src=\"/etc/passwd\">")), L{QStringLiteral("OK")});
    EXPECT_EQ(MemoLast(), QStringLiteral("<b>grassetto</b> <img src=\"/etc/passwd\">"));
    EXPECT_EQ(c.Say(QStringLiteral("printer")), L{QStringLiteral("OK")});
    EXPECT_EQ(MemoLast(), QStringLiteral("r"));
    EXPECT_EQ(c.Say(QStringLiteral("exit")), L{QStringLiteral("OK")});
    EXPECT_FALSE(Control<QTextEdit>(*main, "Memo1")->isVisibleTo(main.get()));
    EXPECT_EQ(SayRefused(c, QStringLiteral("status")), L{QStringLiteral("accesso da remoto non autorizzato")});
    EXPECT_EQ(c.Say(kRemoteId), L{QStringLiteral("accesso da remoto autorizzato")});
}

TEST_F(RemoteServer, EachReadHandlesItsFirstLineAndKeepsNoPartOfIt)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    // A read without LF is dropped; the next read does not complete it.
    c.Write("status");
    // Waiting until the server has counted the 6 bytes of "status" keeps the two writes in
    // separate reads. Without the wait TCP could deliver them joined, and the server would see a
    // complete "status" line.
    ASSERT_TRUE(PumpUntil([&] { return main->Remote().Connections.front().UnendedBytes == 6; }));
    EXPECT_EQ(c.Say(QString()), L{QStringLiteral("Unknown command..")});
    // Two lines in one read: only the first.
    c.Write("rundir\r\nstatus\r\n");
    EXPECT_EQ(c.Replies(), (L{main->ExePath(), QStringLiteral("OK")}));
    // The first reply to a new command is checked because late replies to the dropped "status"
    // would show up here, ahead of "REQ KAPPA".
    EXPECT_EQ(c.Say(QStringLiteral("req_kappa")).first(), QStringLiteral("REQ KAPPA"));
    // The line is what comes before the first CR; a LF without CR gives the empty line.
    c.Write("status\n");
    EXPECT_EQ(c.Replies(), L{QStringLiteral("Unknown command..")});
    // The LF ends the read although it does not follow the CR directly; the line is still cut at
    // the CR, so "xx" is lost and "rundir" is carried out.
    c.Write("rundir\rxx\n");
    EXPECT_EQ(c.Replies(), (L{main->ExePath(), QStringLiteral("OK")}));
    EXPECT_TRUE(c.Pending().isEmpty());
}

TEST_F(RemoteServer, AClientThatSendsMoreThan1024BytesWithoutALineEndIsDisconnected)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    // 1024 bytes and the line end are one line.
    c.Write(QByteArray(1024, 'x') + "\r\n");
    EXPECT_EQ(c.Replies(), L{QStringLiteral("Unknown command..")});
    // 600 bytes, then 600 more before the line end, over two reads.
    c.Write(QByteArray(600, 'y'));
    // The same wait as for "status" above: the first 600 bytes must have been read on their own,
    // or the count kept across reads would not be tested.
    ASSERT_TRUE(PumpUntil([&] { return main->Remote().Connections.front().UnendedBytes == 600; }));
    // Neither read passes 1024 by itself, but 600 + 600 = 1200 does. The count of unended bytes
    // thus goes on from read to read, even though their text is not kept, and the line end in the
    // second read does not save the connection.
    c.Write(QByteArray(600, 'y') + "\r\n");
    EXPECT_TRUE(c.WaitDisconnected());
    EXPECT_TRUE(main->Remote().Connections.empty());
    EXPECT_TRUE(
        LogTexts().contains(QStringLiteral("Remoto: riga oltre 1024 caratteri, connessione chiusa: 127.0.0.1")));
    // A new client is served as before.
    RemoteClient& next = LoggedIn();
    EXPECT_EQ(next.Say(QStringLiteral("rundir")).last(), QStringLiteral("OK"));
}

TEST_F(RemoteServer, ConnectionsLogInEachByItselfAndADisconnectEndsOnlyItsLogin)
{
    StartServer();
    RemoteClient& first = LoggedIn();
    RemoteClient& second = Connect();
    EXPECT_EQ(SayRefused(second, QStringLiteral("status")), L{QStringLiteral("accesso da remoto non autorizzato")});
    EXPECT_EQ(first.Say(QStringLiteral("stop")).last(), QStringLiteral("OK"));
    EXPECT_EQ(second.Say(kRemoteId), L{QStringLiteral("accesso da remoto autorizzato")});

    // A client that ends its connection in order has disconnected; nothing is logged as an error.
    RemoteClient& third = LoggedIn();
    third.Socket().disconnectFromHost();
    ASSERT_TRUE(PumpUntil([&] { return main->Remote().Connections.size() == 2; }));
    EXPECT_FALSE(Control<QTextEdit>(*main, "Memo1")->isVisibleTo(main.get()));
    for (const QString& line : LogTexts())
        EXPECT_FALSE(line.startsWith(QStringLiteral("socket error"))) << line.toStdString();
    // One that resets it has failed: an error while receiving.
    Control<QTextEdit>(*main, "Memo1")->show();
    second.Reset();
    ASSERT_TRUE(PumpUntil([&] { return main->Remote().Connections.size() == 1; }));
    EXPECT_EQ(LogTexts().last(), QStringLiteral("socket error rx : 104"));
    EXPECT_TRUE(Control<QTextEdit>(*main, "Memo1")->toPlainText().endsWith(QStringLiteral("Socket error ricezione")));
    EXPECT_FALSE(Control<QTextEdit>(*main, "Memo1")->isVisibleTo(main.get()));
    EXPECT_EQ(first.Say(QStringLiteral("rundir")).last(), QStringLiteral("OK"));
}

TEST_F(RemoteServer, SocketErrorsFollowTheirTableAndEndTheRemoteTest)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    struct Case {
        TMain::SocketErrorEvent event;
        QString memo;  // empty: none
        QString log;
        bool loginEnds;
    };
    const Case cases[] = {
        {TMain::SocketErrorEvent::General, QStringLiteral("Socket error generale"),
         QStringLiteral("socket error General : 5"), false},
        {TMain::SocketErrorEvent::Send, QStringLiteral("Socket error trasmissione"),
         QStringLiteral("socket error tx : 32"), false},
        {TMain::SocketErrorEvent::Receive, QStringLiteral("Socket error ricezione"),
         QStringLiteral("socket error rx : 104"), false},
        {TMain::SocketErrorEvent::Accept, QStringLiteral("Socket error Login"),
         QStringLiteral("socket error Login : 24"), false},
        {TMain::SocketErrorEvent::Disconnect, QString(), QStringLiteral("socket error Disconnect : 9"), true},
    };
    for (const Case& k : cases) {
        // A remote cell test is in progress (the unit off: it is only recorded).
        TMainTestAccess::SetControlUnitOn(*main, false);
        ASSERT_EQ(c.Say(QStringLiteral("test_celle")).last(), QStringLiteral("OK"));
        ASSERT_EQ(main->Remote().RemoteMode, RemoteTest::CellTest);
        Control<QTextEdit>(*main, "Memo1")->setPlainText(QStringLiteral("prima"));
        int code = k.log.section(QLatin1Char(' '), -1).toInt();
        QTcpSocket* socket = k.event == TMain::SocketErrorEvent::Accept ? nullptr
                                                                        : main->Remote().Connections.front().Socket;
        TMainTestAccess::ServerSocket1ClientError(*main, socket, k.event, code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(MemoLast(), k.memo.isEmpty() ? QStringLiteral("prima") : k.memo);
        EXPECT_EQ(LogTexts().last(), k.log);
        EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::None);
        EXPECT_EQ(main->Remote().Connections.front().RemoteLoggedIn, !k.loginEnds);
    }
    EXPECT_EQ(SayRefused(c, QStringLiteral("rundir")), L{QStringLiteral("accesso da remoto non autorizzato")});
    // A connect error is not handled: its code stays, the test goes on.
    ASSERT_EQ(c.Say(kRemoteId).last(), QStringLiteral("accesso da remoto autorizzato"));
    ASSERT_EQ(c.Say(QStringLiteral("test_celle")).last(), QStringLiteral("OK"));
    int code = 111;
    TMainTestAccess::ServerSocket1ClientError(*main, main->Remote().Connections.front().Socket,
                                              TMain::SocketErrorEvent::Connect, code);
    EXPECT_EQ(code, 111);
    EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::CellTest);
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(RemoteServer, TheServerFollowsTheConfigurationAndAPortInUseIsALogLine)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    const quint16 port = Port();
    // Switched off by the configuration: no listening, no connection.
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), "[custom]\r\nserver-on=no\r\n"));
    TMainTestAccess::LoadConfig(*main);
    EXPECT_FALSE(Control<QTcpServer>(*main, "ServerSocket1")->isListening());
    EXPECT_TRUE(c.WaitDisconnected());
    EXPECT_TRUE(main->Remote().Connections.empty());

    // Its port taken by another program: a log line, and the console goes on.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, port));
    qputenv("ORVANE_REMOTE_PORT", QByteArray::number(port));
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), "[custom]\r\nserver-on=Si\r\n"));
    TMainTestAccess::LoadConfig(*main);
    EXPECT_FALSE(Control<QTcpServer>(*main, "ServerSocket1")->isListening());
    EXPECT_TRUE(
        LogTexts().last().startsWith(QStringLiteral("Server remoto non attivo: porta %1 non disponibile").arg(port)));
    other.close();
    TMainTestAccess::LoadConfig(*main);
    EXPECT_TRUE(Control<QTcpServer>(*main, "ServerSocket1")->isListening());
    EXPECT_EQ(Port(), port);

    // A port that is not a number opens nothing.
    TMainTestAccess::SetServerActive(*main, false);
    qputenv("ORVANE_REMOTE_PORT", "telnet");
    TMainTestAccess::LoadConfig(*main);
    EXPECT_FALSE(Control<QTcpServer>(*main, "ServerSocket1")->isListening());
    EXPECT_EQ(LogTexts().last(),
              QStringLiteral("Server remoto non attivo: porta non valida in ORVANE_REMOTE_PORT: telnet"));
    NextPoll();
    EXPECT_TRUE(main->Link().ControlUnitOn);
}

}  // namespace
