#include "ConsoleFixture.h"

namespace {

TEST_F(ConsoleFixture, ServerDownOffersRetryAndAWayOut)
{
    qputenv("ORVANE_MYSQL_SOCKET", QFile::encodeName(dir.File(QStringLiteral("no-server.sock"))));
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), "[mysql]\r\nenabled=1\r\nuser=orvane\r\npassw=x\r\n"));
    messages.AnswerNext(true);   // OK: try again
    messages.AnswerNext(false);  // Annulla: go on with the archives closed
    Start();
    qunsetenv("ORVANE_MYSQL_SOCKET");
    const QString retry = QStringLiteral("Server MYSQL non pronto! premere OK per riprovare");
    int boxes = 0;
    for (const QString& t : messages.Texts(MessageKind::Information))
        boxes += t == retry;
    EXPECT_EQ(boxes, 2);
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("Mysql: si prosegue con gli archivi chiusi")));
    // Start-up went on to the end: the table objects are gone and the main loop runs.
    EXPECT_EQ(main->Archives().Tablebolle, nullptr);
    NextPoll();
    EXPECT_EQ(Polls(), 1u);
}

}  // namespace
