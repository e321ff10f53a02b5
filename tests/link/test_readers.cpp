// The five readers' frame cutting, fed directly (no thread, no port).
#include "link/cPort.h"
#include "link/tCalibrazioneLinee.h"
#include "link/tControlloTazzeVuote.h"
#include "link/tTestEncoder.h"
#include "link/tTestMemorizzato.h"
#include "link/tTracciaGrafica.h"
#include "tCalibrazioneLineeTestAccess.h"
#include "tTracciaGraficaTestAccess.h"

#include <gtest/gtest.h>

namespace {

QByteArray Digits4(int v)
{
    return QByteArray::number(v).rightJustified(4, '0');
}

// "O", cup, minimum, maximum and 101 samples (sample k = 1000 + k), CR: 418 characters.
QByteArray TraceFrame(int cup)
{
    QByteArray f = "O" + Digits4(cup) + "0100" + "0900";
    for (int k = 1; k <= 101; ++k)
        f += Digits4(1000 + k);
    return f + '\r';
}

class ReaderTest : public ::testing::Test {
protected:
    cPort port{1, 19200};  // never opened: the readers are fed by hand
};

TEST_F(ReaderTest, FullTraceFrame)
{
    tTracciaGrafica reader(port);
    const QByteArray frame = TraceFrame(17);
    ASSERT_EQ(frame.size(), 418);
    reader.Feed(frame);
    QString raw;
    std::unique_ptr<rcTracciaGrafica> r = reader.PopRecord(&raw);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Tazza, QStringLiteral("0017"));
    EXPECT_EQ(r->Minimo, QStringLiteral("0100"));
    EXPECT_EQ(r->Massimo, QStringLiteral("0900"));
    for (int k = 1; k <= 101; ++k)
        EXPECT_EQ(r->Campioni[size_t(k)], QString::number(1000 + k)) << k;
    EXPECT_TRUE(r->Campioni[102].isEmpty());
    EXPECT_TRUE(r->Campioni[0].isEmpty());
    EXPECT_EQ(raw, QString::fromLatin1(frame));
    EXPECT_EQ(reader.LastFrame(), QString::fromLatin1(frame));
    EXPECT_FALSE(reader.PopRecord());
    EXPECT_TRUE(reader.Pending().isEmpty());
}

// Every complete frame of a read is handed over, in order, each with its own raw text; lines
// without the frame letter are dropped wherever they stand; a frame split over reads waits for its CR.
TEST_F(ReaderTest, EveryFrameOfAReadAndNoLetterLinesDropped)
{
    tTracciaGrafica reader(port);
    reader.Feed("rest of a reply\r12 34\r" + TraceFrame(1) + TraceFrame(2) + "\r99\r" + TraceFrame(3).left(200));
    EXPECT_EQ(tTracciaGraficaTestAccess::Queued(reader), 2u);
    EXPECT_EQ(reader.Pending(), TraceFrame(3).left(200));
    reader.Feed(TraceFrame(3).mid(200));
    ASSERT_EQ(tTracciaGraficaTestAccess::Queued(reader), 3u);
    for (int cup = 1; cup <= 3; ++cup) {
        QString raw;
        std::unique_ptr<rcTracciaGrafica> r = reader.PopRecord(&raw);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Tazza, QString::fromLatin1(Digits4(cup)));
        EXPECT_EQ(raw, QString::fromLatin1(TraceFrame(cup)));
    }
    EXPECT_EQ(reader.LastFrame(), QString::fromLatin1(TraceFrame(3)));

    // Complete lines that never hold the letter do not pile up.
    reader.Feed("a\rb\rc\r");
    EXPECT_TRUE(reader.Pending().isEmpty());
    EXPECT_EQ(tTracciaGraficaTestAccess::Queued(reader), 0u);
}

TEST_F(ReaderTest, QueueKeepsTheNewestFifty)
{
    tCalibrazioneLinee reader(port);
    QByteArray burst;
    for (int i = 1; i <= 60; ++i)
        burst += "P1" + Digits4(i) + "10000500\r";
    reader.Feed(burst);
    ASSERT_EQ(tCalibrazioneLineeTestAccess::Queued(reader), 50u);
    for (int i = 11; i <= 60; ++i) {
        std::unique_ptr<rcCalibrazioneLinee> r = reader.PopRecord();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->NPass, QString::fromLatin1(Digits4(i)));
    }
    EXPECT_FALSE(reader.PopRecord());
}

TEST_F(ReaderTest, TextWithoutCrIsBounded)
{
    tTestEncoder reader(port);
    reader.Feed(QByteArray(tReaderThread::kBufferLimit + 100, 'x'));
    EXPECT_TRUE(reader.Pending().isEmpty());
    // The start of a frame at the tail of a long text is kept and completed.
    reader.Feed(QByteArray(tReaderThread::kBufferLimit - 10, 'x') + "T007001200010002");
    EXPECT_EQ(reader.Pending(), QByteArray("T007001200010002"));
    reader.Feed("000300040005\r");
    rcTestEncoder v;
    reader.GetValues(v);
    EXPECT_EQ(v.NGiro, QStringLiteral("   7"));
    EXPECT_EQ(v.Errore5, QStringLiteral("   5"));
}

TEST_F(ReaderTest, CalibrationAndEmptyCupFields)
{
    tCalibrazioneLinee calibration(port);
    calibration.Feed("P4001210370998\r");
    std::unique_ptr<rcCalibrazioneLinee> c = calibration.PopRecord();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Linea, QStringLiteral("4"));
    EXPECT_EQ(c->NPass, QStringLiteral("0012"));
    EXPECT_EQ(c->Kappa, QStringLiteral("1037"));
    EXPECT_EQ(c->Peso, QStringLiteral("0998"));
    // A short frame's fields run on past its CR into what followed it in the same read.
    calibration.Feed("P2\rxy");
    c = calibration.PopRecord();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Linea, QStringLiteral("2"));
    EXPECT_EQ(c->NPass, QStringLiteral("\rxy"));
    EXPECT_TRUE(c->Kappa.isEmpty());

    struct Case {
        QByteArray frame;
        const char *line, *cup, *value;
    } cases[] = {
        {"N30017\r", "3", "0017", ""},
        {"N30017-012\r", "3", "0017", "-012"},
        {"N6051+\xE8\r", "6", "051+", "\xE8"},  // the rest up to the CR, whatever it holds
        {"N3\r1234567", "3", "\r123", ""},      // cut short: the value stops at the CR
    };
    tControlloTazzeVuote empty(port);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame.toStdString());
        empty.Feed(k.frame);
        std::unique_ptr<rcCOntrolloTazzeVuote> r = empty.PopRecord();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Linea, QString::fromLatin1(k.line));
        EXPECT_EQ(r->NTazza, QString::fromLatin1(k.cup));
        EXPECT_EQ(r->Valore, QString::fromLatin1(k.value));
        EXPECT_TRUE(r->Riserva.isEmpty());
    }
}

TEST_F(ReaderTest, StoredTestLines)
{
    tTestMemorizzato reader(port);
    rcTestMemorizzato line;
    reader.GetLine(2, line);
    EXPECT_EQ(line.Linea, QStringLiteral("2"));
    EXPECT_EQ(line.NTazza, QStringLiteral("   0"));
    EXPECT_EQ(line.Tara, QStringLiteral("   0"));
    EXPECT_EQ(line.Netto, QStringLiteral("   0"));

    reader.Feed("S3012300450400\r");
    reader.GetLine(3, line);
    EXPECT_EQ(line.Linea, QStringLiteral("3"));
    EXPECT_EQ(line.NTazza, QStringLiteral(" 123"));
    EXPECT_EQ(line.Tara, QStringLiteral("  45"));
    EXPECT_EQ(line.Netto, QStringLiteral(" 400"));

    // A line character other than 1..6 updates line 1; numbers are read up to their first non-digit.
    reader.Feed("S7000100020003\r");
    reader.GetLine(1, line);
    EXPECT_EQ(line.NTazza, QStringLiteral("   1"));
    EXPECT_EQ(line.Netto, QStringLiteral("   3"));
    reader.Feed("Sx  12-005ab7\r");
    reader.GetLine(1, line);
    EXPECT_EQ(line.NTazza, QStringLiteral("  12"));
    EXPECT_EQ(line.Tara, QStringLiteral("  -5"));
    EXPECT_EQ(line.Netto, QStringLiteral("   0"));
    reader.GetLine(3, line);
    EXPECT_EQ(line.NTazza, QStringLiteral(" 123"));
    // A burst updates every line it carries.
    reader.Feed("S4000400040004\rS5000500050005\rS6000600060006\r");
    for (int i = 4; i <= 6; ++i) {
        reader.GetLine(i, line);
        EXPECT_EQ(line.Netto, QStringLiteral("   %1").arg(i));
    }
}

TEST_F(ReaderTest, EncoderValues)
{
    tTestEncoder reader(port);
    rcTestEncoder v;
    reader.GetValues(v);
    EXPECT_EQ(v.NGiro, QStringLiteral("   0"));
    EXPECT_EQ(v.Errore5, QStringLiteral("   0"));
    const QByteArray frame = "T007001200010002000300040005";
    ASSERT_EQ(frame.size(), 28);
    reader.Feed(frame + '\r');
    reader.GetValues(v);
    EXPECT_EQ(v.NGiro, QStringLiteral("   7"));
    EXPECT_EQ(v.Valore, QStringLiteral("  12"));
    EXPECT_EQ(v.Errore1, QStringLiteral("   1"));
    EXPECT_EQ(v.Errore2, QStringLiteral("   2"));
    EXPECT_EQ(v.Errore3, QStringLiteral("   3"));
    EXPECT_EQ(v.Errore4, QStringLiteral("   4"));
    EXPECT_EQ(v.Errore5, QStringLiteral("   5"));
}

TEST(FrameNumber, LenientIntegerConversion)
{
    struct Case {
        const char* text;
        qint32 value;
    } cases[] = {{"0123", 123}, {"  45", 45}, {"-012", -12}, {"+7", 7}, {"12ab", 12},
                 {"ab12", 0},   {"", 0},      {"    ", 0},   {"-", 0},  {" - 3", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FrameNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(Right4(12345), QStringLiteral("12345"));
    EXPECT_EQ(Right4(-5), QStringLiteral("  -5"));
}

}  // namespace
