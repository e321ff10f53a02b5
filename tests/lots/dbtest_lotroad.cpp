// The road of a lot with the lots in the table bolle: the whole console, the simulated unit on a
// pseudo-terminal and the throwaway MariaDB.
#include "FormControl.h"
#include "LotDataDialog.h"
#include "MySqlLotsFixture.h"
#include "TMainTestAccess.h"
#include "lots/TModDati.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/ModalForm.h"
#include "platform/MySqlConnection.h"
#include "programs/TListaProgrammi.h"
#include "storage/ArchiveTables.h"

#include <QLineEdit>
#include <QSqlQuery>

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}

class LotRoadTable : public MySqlLotsFixture {
protected:
    // The given rows of bolle.
    void Prepare(const QString& rows)
    {
        if (!rows.isEmpty()) {
            ASSERT_EQ(
                S(TestDb::Exec(QStringLiteral("INSERT INTO bolle (num_bolla, codice_bolla, data_bolla, cod_program, "
                                              "cod_prod, totcal1, totcal2, totpartita) VALUES ") +
                               rows)),
                "");
        }
    }
};

// Numbers 1, 2 and 4 are taken, so the lot ended here must go to 3. The test follows the figures
// from the unit through the end of the lot into the row.
TEST_F(LotRoadTable, AutomaticEndStoresANewRowUnderTheFirstFreeNumber)
{
    Prepare(QStringLiteral("(1, 'A', '2007-03-05 10:00:00', '03', 'P1', 1, 1, 0), "
                           "(2, 'B', '2007-03-05 11:00:00', '03', 'P1', 1, 1, 0), "
                           "(4, 'C', '2007-03-05 12:00:00', '03', 'P1', 1, 1, 0)"));
    Start();
    ASSERT_TRUE(main->Archives().Tablebolle && main->Archives().Tablebolle->Active());
    // totals counts from 0 and the grades from 1. Grade 2 gets 200 g and grade 15 gets 1500 g, so
    // a column swapped with another would show.
    std::array<long, 15> totals{};
    for (int g = 1; g <= 15; ++g)
        totals[size_t(g - 1)] = 100 * g;
    totals[0] = 1000300;  // the display turns to kilograms: "1000.3"
    Working(kProgram, {});
    sim.AddTotals(totals);
    TypeLotData(*main, {{"Numero", QStringLiteral("L7")}, {"Codice", QStringLiteral("P9")}});

    EXPECT_EQ(EndOfLot(), (Lines{"A", "v2", "v1", "v2"}));
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
    EXPECT_EQ(Rows(), 4);
    // The program number is stored in two places with a blank in front, not as '03'.
    EXPECT_EQ(S(Value(3, "cod_program")), " 3");
    EXPECT_EQ(S(Value(3, "cod_prod")), "P9");
    EXPECT_EQ(S(Value(3, "codice_bolla")), "L7");
    // The exact grams are back although the display shows kilograms.
    EXPECT_EQ(S(Value(3, "CAST(totcal1 AS DECIMAL(20,0))")), "1000300");
    for (int g = 2; g <= 15; ++g)
        EXPECT_EQ(S(Value(3, QStringLiteral("CAST(totcal%1 AS DECIMAL(20,0))").arg(g))), S(QString::number(100 * g)))
            << "grade " << g;
    EXPECT_EQ(S(Value(3, "nomcal2")), "C2");
    EXPECT_EQ(S(Value(3, "totpartita")), "0");
    // The totals of the unit are cleared and the lot list has been read again: three lots before,
    // four now.
    EXPECT_EQ(sim.Totals()[0], 0);
    EXPECT_EQ(TMainTestAccess::State(*main).Lots.LotCount, 4);
}

TEST_F(LotRoadTable, ResumeAfterRestartPreloadsTheRowAndStoresItAgain)
{
    Prepare(QStringLiteral("(1, 'A', '2007-03-05 10:00:00', '03', 'P1', 1, 1, 0), "
                           "(2, 'L2', '2007-03-05 11:00:00', '03', 'P2', 1230, 4560, 88)"));
    // Saves a run that was on lot 2, then wipes it from memory, so that the console can know of it
    // only from the saved state when it starts.
    TMainTestAccess::State(*main).Run.RunLotNumber = 2;
    TMainTestAccess::State(*main).Run.RunProgramNumber = kProgram;
    ASSERT_TRUE(SaveRunState(TMainTestAccess::State(*main)));
    TMainTestAccess::State(*main).Run = TRunState{};
    Start();
    ASSERT_TRUE(main->EndOfLot().ResumeLotPending);

    Working(0, {});
    // Clears the log first, so Preloads finds only what is sent from here on.
    sim.ClearLog();
    Ticks(47);
    const Lines preloads = Preloads();
    ASSERT_EQ(preloads.size(), 12u);
    // Grade 01 with 1230 g and grade 02 with 4560 g, zero-filled to eight digits, as the row of
    // lot 2 holds them.
    EXPECT_EQ(preloads[0], "V8C0100001230");
    EXPECT_EQ(preloads[1], "V8C0200004560");
    EXPECT_EQ(S(Control<QLineEdit>(*forms->ModDati, "Codice")->text()), "P2");

    Working(kProgram, sim.Totals());
    // Adds to what was preloaded: 1230 + 10 = 1240 and 4560 + 20 = 4580 must be in the row, and
    // the count of rows stays 2.
    sim.AddTotals({10, 20});
    EndOfLot();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(S(Value(2, "totcal1")), "1240");
    EXPECT_EQ(S(Value(2, "totcal2")), "4580");
    EXPECT_EQ(S(Value(2, "totpartita")), "88");  // the declared weight it had
    EXPECT_EQ(S(Value(2, "codice_bolla")), "L2");
    EXPECT_EQ(S(Value(1, "totcal1")), "1");
    EXPECT_FALSE(main->EndOfLot().ResumeLotPending);
}

TEST_F(LotRoadTable, ResumeCommandPicksTheLotFromTheTable)
{
    Prepare(QStringLiteral("(4, 'A', '2007-03-05 10:00:00', '03', 'P1', 1, 1, 0), "
                           "(9, 'L9', '2007-03-05 11:00:00', '03', 'P2', 1230, 4560, 88)"));
    Start();
    Working(kProgram, {});
    SetModalHandler([](QDialog& form) {
        // A cast to a reference throws when the dialog is another form, so a wrong dialog fails
        // the test.
        auto& picker = dynamic_cast<TListaProgrammi&>(form);
        EXPECT_EQ(Control<ListBox>(picker, QStringLiteral("ListaBox"))->count(), 2);
        EXPECT_TRUE(
            Control<ListBox>(picker, QStringLiteral("ListaBox"))->text(1).startsWith(QStringLiteral("<   9> ")));
        Control<ListBox>(picker, QStringLiteral("ListaBox"))->setCurrentRow(1);
        return int(QDialog::Accepted);
    });
    main->Item(QStringLiteral("Riprende1"))->trigger();
    SetModalHandler({});
    EXPECT_EQ(main->EndOfLot().ResumeLotNumber, 9);
    EXPECT_TRUE(main->EndOfLot().ResumeLotPending);
    // PreloadCmds counts from 1, so entry 2 is grade 2. The weight is filled with blanks here; the
    // log of the unit in the test above shows zeros.
    EXPECT_EQ(S(main->Transfer().PreloadCmds[2]), "8C02    4560");
}

}  // namespace
