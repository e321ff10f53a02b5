/*
 * Checks that a lot record built straight from plain values holds the same texts and figures as
 * one taken from the lot form. The first tests feed EndedLotRecord fixed inputs and compare single
 * fields with written-out results: cut lengths, padding, date format, whole grams. The last test
 * runs the same inputs through a real TNewBolla and through EndedLotRecord and compares the two
 * records field by field. A change to how the form cuts or formats a text therefore has to be made
 * on both sides.
 */
#include "lots/EndedLotRecord.h"
#include "lots/TNewBolla.h"
#include "storage/SharedState.h"

#include <QDateTime>

#include <gtest/gtest.h>
#include <limits>

namespace {

// Fills just the four header texts; the rest of the record keeps its defaults, so a difference
// found by a test comes from these texts.
TLotRecord Header(const QString& code, const QString& producerCode, const QString& producerName, const QString& note)
{
    TLotRecord header;
    header.LotCode = code;
    header.LotProducerCode = producerCode;
    header.LotProducerName = producerName;
    header.LotNote = note;
    return header;
}

// The 59 seconds are there to show that the time text drops them: 07:04:59 has to give "07:04",
// where rounding would give "07:05".
const QDateTime kEnded(QDate(2027, 3, 5), QTime(7, 4, 59));

TEST(EndedLotRecord, HeaderFieldsCutAsTheLotFormKeepsThem)
{
    // The limits are 6 characters for both codes, 89 for the producer name and 30 for the note.
    // Line breaks are dropped from the note without a space in their place, so the 21 characters
    // of the third row come back as 18. Texts at or under a limit pass unchanged.
    const struct {
        TLotRecord header;
        QString code, producerCode, producerName, note;
    } cases[] = {
        {Header(QString(40, QLatin1Char('c')), QString(40, QLatin1Char('p')), QString(120, QLatin1Char('n')),
                QString(200, QLatin1Char('x'))),
         QString(6, QLatin1Char('c')), QString(6, QLatin1Char('p')), QString(89, QLatin1Char('n')),
         QString(30, QLatin1Char('x'))},
        {Header(QStringLiteral("L1"), QStringLiteral("P1"), QStringLiteral("Rossi"), QStringLiteral("nota")),
         QStringLiteral("L1"), QStringLiteral("P1"), QStringLiteral("Rossi"), QStringLiteral("nota")},
        {Header(QStringLiteral("123456"), QStringLiteral("abcdef"), QString(89, QLatin1Char('m')),
                QStringLiteral("riga 1\r\nriga 2\nriga 3")),
         QStringLiteral("123456"), QStringLiteral("abcdef"), QString(89, QLatin1Char('m')),
         QStringLiteral("riga 1riga 2riga 3")},
        {Header(QString(), QString(), QString(), QString()), QString(), QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        const TLotRecord lot = EndedLotRecord(7, c.header, QStringLiteral("       0"), kEnded, {});
        EXPECT_EQ(lot.LotCode, c.code);
        EXPECT_EQ(lot.LotProducerCode, c.producerCode);
        EXPECT_EQ(lot.LotProducerName, c.producerName);
        EXPECT_EQ(lot.LotNote, c.note);
    }
}

TEST(EndedLotRecord, DeclaredWeightKeptAsItsEditKeepsIt)
{
    // The text is neither trimmed nor padded, only cut to 8 characters: "12" stays two characters
    // long, and the twelve digits lose their last four.
    const struct {
        QString declared, kept;
    } cases[] = {
        {QStringLiteral("       0"), QStringLiteral("       0")},  // a new lot
        {QStringLiteral("    1250"), QStringLiteral("    1250")},  // a resumed lot keeps its own
        {QStringLiteral("12"), QStringLiteral("12")},
        {QStringLiteral("123456789012"), QStringLiteral("12345678")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EndedLotRecord(3, {}, c.declared, kEnded, {}).LotDeclaredWeight, c.kept) << c.declared.toStdString();
}

TEST(EndedLotRecord, ProgramDateAndTimeAsTheLotFormGivesThem)
{
    // The program number is padded on the left to two characters, but a longer one is not cut: 1
    // gives " 1" and 255 keeps its three digits.
    const struct {
        int program;
        QString code;
    } cases[] = {{1, QStringLiteral(" 1")}, {42, QStringLiteral("42")}, {255, QStringLiteral("255")}};
    for (const auto& c : cases) {
        const TLotRecord lot = EndedLotRecord(c.program, {}, QString(), kEnded, {});
        EXPECT_EQ(lot.LotProgramCode, c.code);
        EXPECT_EQ(lot.LotDate, QStringLiteral("05-03-27"));
        EXPECT_EQ(lot.LotTime, QStringLiteral("07:04"));
    }
}

TEST(EndedLotRecord, FiguresInGramsEveryGram)
{
    EndedLotFigures figures;
    // A different figure for each grade, 1007 up to 15007 before two are replaced, so that a
    // shifted or swapped index shows up.
    for (size_t g = 1; g <= 15; ++g)
        figures.GradeTotals[g] = qint64(g) * 1000 + 7;
    // The largest 64-bit value has no exact double, so a copy that passes through floating point
    // or a narrower integer fails here.
    figures.GradeTotals[15] = std::numeric_limits<qint64>::max();
    figures.GradeTotals[14] = std::numeric_limits<qint64>::min();
    figures.Worked = 123456789012345;
    figures.BenchRejects = 1;
    figures.SortingRejects = -999;
    const TLotRecord lot = EndedLotRecord(1, {}, QString(), kEnded, figures);
    for (size_t g = 1; g <= 15; ++g)
        EXPECT_EQ(lot.GradeTotals[g], figures.GradeTotals[g]) << g;
    EXPECT_EQ(lot.LotWorked, figures.Worked);
    EXPECT_EQ(lot.LotBenchRejects, figures.BenchRejects);
    EXPECT_EQ(lot.LotSortingRejects, figures.SortingRejects);
}

TEST(EndedLotRecord, HeaderTextsAsTheLotFormGivesThemBack)
{
    // Declared before the form, which is built on it, so that it is destroyed after the form.
    TSharedState state;
    state.Machine.TotalsInGrams = 1;
    TNewBolla form(state);
    // Texts on which two ways of cutting could differ. In the fifth header the note has thirty
    // digits split by breaks: if the breaks counted towards the limit of 30, only 7 digits of the
    // last group would remain (10 + 2 + 10 + 1 + 7). In the last one the no-break space is the
    // thirtieth character, right at the cut.
    const TLotRecord cases[] = {
        Header(QString(40, QLatin1Char('c')), QString(40, QLatin1Char('p')), QString(120, QLatin1Char('n')),
               QString(200, QLatin1Char('x'))),
        Header(QStringLiteral("a\nb"), QStringLiteral("\r\n"), QStringLiteral("x\ty"), QStringLiteral("a\rb\r\nc\nd")),
        Header(QStringLiteral("é"), QStringLiteral("ü"), QString(QChar(0x00A0)) + QStringLiteral("Rossi"),
               QString(QChar(0x00A0)) + QString(QChar(0x2029)) + QString(QChar(0x2028)) + QStringLiteral("z")),
        Header(QString(), QString(), QString(), QString()),
        Header(QString(), QString(), QString(), QStringLiteral("0123456789\r\n0123456789\n0123456789\r\nabc")),
        Header(QString(), QString(), QString(), QString(29, QLatin1Char('y')) + QChar(0x00A0) + QStringLiteral("\nz")),
    };
    const QString declared[] = {QStringLiteral("       0"), QStringLiteral("123456789012"), QStringLiteral("1,5")};
    // One form serves all the combinations, so every input is set again on each pass before the
    // record is taken.
    for (const TLotRecord& header : cases) {
        for (const QString& weight : declared) {
            // Has to name the same program as the 9 given to EndedLotRecord below.
            form.SetProgramCode(QStringLiteral(" 9"));
            form.ShowHeader(header);
            form.SetDeclaredWeight(weight);
            form.SetLotDateTime(kEnded);
            TLotRecord shown;
            // Stops the test on failure, as the comparisons below mean nothing unless the form has
            // filled the record.
            ASSERT_TRUE(form.TakeLot(shown, false));
            const TLotRecord built = EndedLotRecord(9, header, weight, kEnded, {});
            EXPECT_EQ(built.LotProgramCode, shown.LotProgramCode);
            EXPECT_EQ(built.LotCode, shown.LotCode);
            EXPECT_EQ(built.LotProducerCode, shown.LotProducerCode);
            EXPECT_EQ(built.LotProducerName, shown.LotProducerName);
            EXPECT_EQ(built.LotNote, shown.LotNote);
            EXPECT_EQ(built.LotDeclaredWeight, shown.LotDeclaredWeight);
            EXPECT_EQ(built.LotDate, shown.LotDate);
            EXPECT_EQ(built.LotTime, shown.LotTime);
        }
    }
}

}  // namespace
