/*
 * Drives the link's commands against a simulated unit and checks both ends: the bytes the unit
 * received, and the replies, stored fields and messages the program is left with. A test sets up
 * the simulator, calls the link, then reads the result through the getters, the simulator's log
 * and the recorded messages. Some tests plant stored values through cQZ98TestAccess first, so that
 * a failing command can be shown to leave them alone. The clock rate matters: waits meant to be
 * met run slowed, waits meant to run out run fast or at the real rate.
 */
#include "OpenLinkTest.h"
#include "PortMarker.h"
#include "ScaledClock.h"
#include "SwitchableClock.h"
#include "cQZ98TestAccess.h"
#include "link/cQZ98.h"
#include "platform/Clock.h"

namespace {

// GoogleTest builds a new fixture for each test, so a clock factor, a planted value or a simulator
// setting made in one test does not reach the next.
class CommandTest : public OpenLinkTest {
protected:
    std::vector<std::string> SettledLines(size_t count)
    {
        // The unit does not echo the CR, so a command that collects no reply can return before the
        // simulator has logged its line. If the wait ends short, the lines so far are returned and
        // the caller's comparison fails.
        sim.WaitForLines(count, 30000);  // a bound only a hung simulator reaches
        return sim.Lines();
    }
    // Beeps are recorded as a separate kind and are left out here; tests count them on their own.
    std::vector<QString> Errors() const { return messages.Texts(MessageKind::Error); }
    // For the waits that are meant to be met: slowed tenfold, a busy machine cannot use them up
    // (a wait that is met ends with its answer, so nothing takes longer).
    SwitchableClock clock;
};

TEST_F(CommandTest, StatusLineIsParsedByPosition)
{
    clock.SetFactor(0.1);
    // The fields have fixed widths of 1, 2, 3, 1, 3 and 4 characters, then five of 3.
    // "40512300170002" is cut into 4, 05, 123, 0, 017 and 0002, which uses up its 14 characters,
    // so the five Fc entries stay empty.
    struct Case {
        std::string line;
        rcStateMachine want;
    } cases[] = {
        {"40512300170002", {"4", "", "05", "123", "0", "017", "0002", {"", "", "", "", ""}}},
        {"40512300170002001002003004005",
         {"4", "", "05", "123", "0", "017", "0002", {"001", "002", "003", "004", "005"}}},
        // A short line fills what exists, its CR included.
        {"3071", {"3", "", "07", "1\r", "", "", "", {"", "", "", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        sim.SetStatusLine(c.line);
        ASSERT_TRUE(link->ReadState(cQZ98::kShortReply));
        rcStateMachine s;
        link->GetState(s);
        EXPECT_EQ(s.State, c.want.State);
        EXPECT_EQ(s.Program, c.want.Program);
        EXPECT_EQ(s.Speed, c.want.Speed);
        EXPECT_EQ(s.Flag, c.want.Flag);
        EXPECT_EQ(s.Cup, c.want.Cup);
        EXPECT_EQ(s.BadCups, c.want.BadCups);
        EXPECT_EQ(s.Fc, c.want.Fc);
        EXPECT_TRUE(s.Spare.isEmpty());
    }
    // A reply of CR alone is complete: the state is the CR, the rest empty.
    sim.SetStatusLine("");
    ASSERT_TRUE(link->ReadState(cQZ98::kShortReply));
    EXPECT_EQ(link->StateReply().State, QStringLiteral("\r"));
    EXPECT_TRUE(link->StateReply().Program.isEmpty());
    EXPECT_TRUE(link->StateReply().Fc[0].isEmpty());
    // Three table cases and the CR-only reply make four polls, so no poll was repeated.
    EXPECT_EQ(sim.Lines(), std::vector<std::string>(4, "A"));
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(CommandTest, VersionRequest)
{
    clock.SetFactor(0.1);
    // The variable starts non-empty to prove that GetVersion overwrites it even when no version
    // has been read.
    QString version = "x";
    link->GetVersion(version);
    EXPECT_TRUE(version.isEmpty());
    EXPECT_FALSE(link->HasVersion());

    sim.SetVersion("QZ98 V3.21");
    ASSERT_TRUE(link->ReadVersion(cQZ98::kShortReply));
    // The stored reply keeps its CR, and GetVersion hands out the text without it.
    EXPECT_EQ(link->VersionReply(), QStringLiteral("QZ98 V3.21\r"));
    link->GetVersion(version);
    EXPECT_EQ(version, QStringLiteral("QZ98 V3.21"));
    EXPECT_TRUE(link->HasVersion());
    EXPECT_EQ(sim.Lines(), std::vector<std::string>{">0"});

    // No reply: a beep alone, the stored version kept. The reply wait runs out in real time.
    clock.SetFactor(1);
    // With -1 the closing CR never comes, so whatever text arrives does not count as a reply.
    sim.LateReplyCR(-1);
    EXPECT_FALSE(link->ReadVersion(cQZ98::kShortReply));
    EXPECT_EQ(messages.Count(MessageKind::Beep), 1);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(link->VersionReply(), QStringLiteral("QZ98 V3.21\r"));
}

TEST_F(CommandTest, BoardType)
{
    // A first character of 1 selects a type taken from the second: its code less 48, plus 1. For
    // "13" that is 51 - 48 + 1 = 4. In "1\r" the second character is the CR, code 13, which gives
    // -34. The other replies here yield 0.
    struct Case {
        QString reply;
        qint32 type;
    } cases[] = {{"", 0}, {"0\r", 0}, {"09\r", 0}, {"10\r", 1}, {"13\r", 4}, {"1\r", 13 - 48 + 1}, {"\r", 0}};
    for (const Case& c : cases) {
        // Planting the reply tests the decoding without traffic, which is why the raw log checked
        // at the end holds the one real request.
        cQZ98TestAccess::TypeReply(*link) = c.reply;
        EXPECT_EQ(link->GetType(), c.type) << c.reply.toStdString();
    }

    sim.SetType("12");
    clock.SetFactor(0.1);
    ASSERT_TRUE(link->ReadType(cQZ98::kShortReply));
    EXPECT_EQ(link->TypeReply(), QStringLiteral("12\r"));
    EXPECT_EQ(link->GetType(), 3);
    // Three commands of their own: ">", "1" and CR reach the unit as one line.
    EXPECT_EQ(sim.Raw(), ">1\r");
}

TEST_F(CommandTest, RotationRequestAndSetUp)
{
    clock.SetFactor(0.1);
    sim.SetRotation(0);
    ASSERT_TRUE(link->ReadRotation(cQZ98::kShortReply));
    EXPECT_EQ(link->GetRotation(), 0);
    EXPECT_EQ(sim.Raw(), "-2\r");

    // A non-zero argument is sent as 1: 5 goes out as "-1", and both the link and the unit then
    // hold 1.
    ASSERT_TRUE(link->SetRotation(cQZ98::kShortReply, 5));
    EXPECT_EQ(link->GetRotation(), 1);
    EXPECT_EQ(sim.RotationSetting(), 1);
    ASSERT_TRUE(link->SetRotation(cQZ98::kShortReply, 0));
    EXPECT_EQ(link->GetRotation(), 0);
    EXPECT_EQ(SettledLines(3), (std::vector<std::string>{"-2", "-1", "-0"}));
}

TEST_F(CommandTest, SilentUnitIdentificationFailures)
{
    ScaledClock fast(20);  // a silent unit: every wait is meant to run out
    sim.SetSilent(true);
    // Planted values that differ from what a reset would leave: after the failures the type reply
    // must still be there, and the rotation must still be 1 although 0 was asked for.
    cQZ98TestAccess::TypeReply(*link) = QStringLiteral("13\r");
    cQZ98TestAccess::Rotation(*link) = 1;
    EXPECT_FALSE(link->ReadType(cQZ98::kShortReply));
    EXPECT_FALSE(link->ReadRotation(cQZ98::kShortReply));
    EXPECT_FALSE(link->SetRotation(cQZ98::kShortReply, 0));
    EXPECT_EQ(Errors(), (std::vector<QString>{
                            QStringLiteral("Il comando di type non ha ricevuto una risposta corretta"),
                            QStringLiteral("Il comando di rotazione non ha ricevuto una risposta corretta"),
                            QStringLiteral("Il comando di Set rotazione non è stato trasmesso correttamente")}));
    EXPECT_EQ(messages.Count(MessageKind::Beep), 3);
    EXPECT_EQ(link->TypeReply(), QStringLiteral("13\r"));
    EXPECT_EQ(link->GetRotation(), 1);
    // Each single character gets a cancelling CR; the CR of the request goes without an echo wait.
    // The first ">" without any echo takes the unit to be off: "-0" CR, which has two characters
    // behind its first, is not repeated.
    EXPECT_TRUE(link->UnitSilent());
    // The type request gives ">" CR, "1" CR and its own CR; the rotation request gives the same
    // pattern with "-" and "2"; the set-up ends after "-" and its cancelling CR.
    EXPECT_EQ(SettledRaw(cQZ98TestAccess::Port(*link), sim), ">\r1\r\r-\r2\r\r-\r");
}

TEST_F(CommandTest, TareDelayFields)
{
    // The result is three digits of delay, three of fc and two of the third value. A delay above
    // 255 becomes 000, an fc above 998 becomes 000, and a third value outside 1 to 99 becomes 01.
    // So 10, 1500, 100 gives 010, 000, 01.
    struct Case {
        qint32 delay, fc, third;
        const char* fields;
    } cases[] = {
        {5, 40, 7, "00504007"},   {300, 40, 7, "00004007"},    {256, 0, 1, "00000001"}, {255, 998, 99, "25599899"},
        {10, 999, 0, "01000001"}, {10, 1500, 100, "01000001"}, {0, 0, 94, "00000094"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cQZ98::TareDelayFields(c.delay, c.fc, c.third), QString::fromLatin1(c.fields))
            << c.delay << " " << c.fc << " " << c.third;

    // All three values are out of range, so the fields 000, 000 and 01 follow the "-3" of the
    // command.
    ASSERT_TRUE(link->SetTareDelay(cQZ98::kShortReply, 300, 999, 100));
    ASSERT_TRUE(link->SetMagnetType(cQZ98::kShortReply, 1));
    // A magnet type of 7 goes out as 0, while 1 is sent as it is.
    ASSERT_TRUE(link->SetMagnetType(cQZ98::kShortReply, 7));
    EXPECT_EQ(SettledLines(3), (std::vector<std::string>{"-300000001", "-41", "-40"}));
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(CommandTest, TotalsArePositionedEightCharactersAGrade)
{
    std::array<long, 15> totals{};
    // Different amounts per grade make a shifted field show up. The simulator counts grades from 0
    // and the record from 1, so totals[14] = 16665 must appear in Totali[15].
    for (size_t g = 0; g < 15; ++g)
        totals[g] = long(g + 1) * 1111;
    // Eight digits fill the field completely, leaving no padding between this grade and the next.
    totals[0] = 12345678;
    sim.SetTotals(totals);
    ASSERT_TRUE(link->RequestTotals(cQZ98::kOperatorTotals, QStringLiteral("2")));
    rcRichiestaTotali t;
    link->GetTotals(t);
    EXPECT_EQ(t.Tipo, QStringLiteral("2"));  // the reply's second character
    EXPECT_EQ(t.Totali[1], QStringLiteral("12345678"));
    EXPECT_EQ(t.Totali[2], QStringLiteral("00002222"));
    EXPECT_EQ(t.Totali[15], QStringLiteral("00016665"));
    EXPECT_TRUE(t.Totali[0].isEmpty());
    EXPECT_TRUE(t.Totali[16].isEmpty());

    // The second totals go to their own record; a short reply fills what it covers.
    sim.SetLineHandler([](const std::string& line) -> std::optional<std::string> {
        if (line == "v2")
            return std::string("0000000100000002000");
        return std::nullopt;
    });
    ASSERT_TRUE(link->RequestTotals2(cQZ98::kAutoTotals, QStringLiteral("2")));
    rcRichiestaTotali t2;
    link->GetTotals2(t2);
    EXPECT_EQ(t2.Totali[1], QStringLiteral("00000001"));
    EXPECT_EQ(t2.Totali[2], QStringLiteral("00000002"));
    EXPECT_EQ(t2.Totali[3], QStringLiteral("000\r"));
    EXPECT_TRUE(t2.Totali[4].isEmpty());
    // Reading the first record again shows that the second request did not write into it.
    link->GetTotals(t);
    EXPECT_EQ(t.Totali[1], QStringLiteral("12345678"));
    EXPECT_EQ(SettledLines(2), (std::vector<std::string>{"V2", "v2"}));
}

TEST_F(CommandTest, TotalsFailuresKeepTheRecord)
{
    sim.SetTotals({7});
    ASSERT_TRUE(link->RequestTotals(cQZ98::kOperatorTotals, QStringLiteral("2")));
    sim.LateReplyCR(-1);
    // The reply wait is meant to run out here, so a short one is passed instead of the usual
    // constant.
    EXPECT_FALSE(link->RequestTotals(100, QStringLiteral("2")));
    sim.LateReplyCR(-1);
    EXPECT_FALSE(link->RequestTotals2(100, QStringLiteral("2")));
    // Both letters report their missing reply with the same text.
    EXPECT_EQ(Errors(), std::vector<QString>(2, QStringLiteral("Il comando V non ha ricevuto una risposta corretta")));
    EXPECT_EQ(messages.Count(MessageKind::Beep), 2);
    EXPECT_EQ(link->TotalsReply().Totali[1], QStringLiteral("00000007"));
}

TEST_F(CommandTest, SendFailureTexts)
{
    ScaledClock fast(50);   // every wait is for a first character that is never echoed
    sim.DropEchoAt(1, -1);  // no first-character echo, ever
    // A marker that no reply could produce, to show that a request failing while it is sent leaves
    // the record untouched.
    cQZ98TestAccess::Totals(*link).Totali[1] = QStringLiteral("keep");
    EXPECT_FALSE(link->RequestTotals(cQZ98::kOperatorTotals, QStringLiteral("2")));
    EXPECT_FALSE(link->RequestTotals2(cQZ98::kAutoTotals, QStringLiteral("2")));
    EXPECT_FALSE(link->SetTotalsCounter(0, QStringLiteral("8C0100001234")));
    EXPECT_FALSE(link->SendKappaValues(0, QStringLiteral("100010001000100010001000")));
    EXPECT_FALSE(link->SetRotation(cQZ98::kShortReply, 1));
    EXPECT_FALSE(link->SetMagnetType(0, 1));
    EXPECT_FALSE(link->SetTareDelay(0, 1, 2, 3));
    // SendSimple's outcome is checked through the message box alone, the last entry in the list
    // below, which follows the order of the calls.
    link->SendSimple(QStringLiteral("C"), QStringLiteral("0123"));
    EXPECT_EQ(Errors(), (std::vector<QString>{
                            QStringLiteral("Il comando V non è stato trasmesso correttamente"),
                            QStringLiteral("Il comando v non è stato trasmesso correttamente"),
                            QStringLiteral("Il comando V non è stato trasmesso correttamente"),
                            QStringLiteral("Il comando ( non è stato trasmesso correttamente"),
                            QStringLiteral("Il comando di Set rotazione non è stato trasmesso correttamente"),
                            QStringLiteral("Il comando di Set Tipo Magneti non è stato trasmesso correttamente"),
                            QStringLiteral("Il comando di Set Delay Tara non è stato trasmesso correttamente"),
                            QStringLiteral("Il comando C non è andato a buon fine")}));
    EXPECT_EQ(link->TotalsReply().Totali[1], QStringLiteral("keep"));
}

TEST_F(CommandTest, PreloadAndKappaBlanksBecomeZeros)
{
    // The blanks are filled before sending: "03    1234" becomes "0300001234". Grade 03 is index 2
    // in the simulator's totals, where 1234 is found below.
    ASSERT_TRUE(link->SetTotalsCounter(0, QStringLiteral("8C03    1234")));
    // Six values of four characters, padded with blanks on the left: " 999" becomes 0999 and "
    // 10" becomes 0010.
    ASSERT_TRUE(link->SendKappaValues(0, QStringLiteral("1000 9991002  10 100  99")));
    link->SendSimple(QStringLiteral("C"), QStringLiteral("0612"));
    link->SendSimple(QStringLiteral("Z"), QString());
    link->SendSimple(QStringLiteral("U"), QStringLiteral("000"));
    // This wait has to come before the checks on the simulator's stored data, which is filled as
    // it takes the lines.
    EXPECT_EQ(SettledLines(5),
              (std::vector<std::string>{"V8C0300001234", "(100009991002001001000099", "C0612", "Z", "U000"}));
    EXPECT_EQ(sim.Totals()[2], 1234);
    EXPECT_EQ(sim.KappaData(), "100009991002001001000099");
    EXPECT_EQ(sim.ConfigString(), "0612");
    EXPECT_TRUE(messages.Entries().empty());
}

}  // namespace
