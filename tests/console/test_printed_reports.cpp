// The console's print commands through the simulated unit: the lot report at the end of a lot,
// the sampling print and the program sheet, printed to PDF and read back.
#include "FileSizeLimit.h"
#include "FormControl.h"
#include "LotDataDialog.h"
#include "LotRoadFixture.h"
#include "PdfText.h"
#include "StoreCalls.h"
#include "TMainTestAccess.h"
#include "console/TFrame1.h"
#include "lots/TListaBolle.h"
#include "lots/TModDati.h"
#include "lots/TNewBolla.h"
#include "platform/PrinterCanvas.h"

#include "platform/ListBox.h"
#include "platform/ModalForm.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {

using PdfText::Has;

// Runs print commands with the output sent to a PDF in a folder of its own, then checks the text
// read back from it.
class PrintedReports : public LotRoadFixture {
protected:
    // The hooks are static and would outlive the test, so a later one would inherit its printer
    // answers. They are removed before the fixture takes the console down.
    void TearDown() override
    {
        PrinterCanvas::SetAvailabilityHook({});
        PrinterCanvas::SetDialogHook({});
        LotRoadFixture::TearDown();
    }
    // Sets the running console to grams, archiving and a report at the end of each lot, with the
    // given counts on the unit. The settings go into the state after Start, and the messages are
    // cleared last so that a test sees just those of its own commands.
    void StartWorking(const std::array<long, 15>& totals)
    {
        PrepareFolder("[custom]\r\nxmoltiply=0\r\n");
        Start();
        TMainTestAccess::State(*main).Machine.TotalsInGrams = 1;
        TMainTestAccess::State(*main).Machine.ArchivingEnabled = 1;
        TMainTestAccess::State(*main).Machine.PrintLotAtEnd = 1;
        Working(kProgram, totals);
        messages.Clear();
    }
    // The order of these three matters: members are built from top to bottom, and pdf needs out
    // just as printTo needs pdf. They are destroyed in reverse, so the redirection ends before the
    // folder goes.
    TempDir out;
    QString pdf = out.File(QStringLiteral("printed.pdf"));
    PdfText::PrintTo printTo{pdf};
};

// The shares come from the lot's own total: 2500 of 4000 g is 62.50 % and 1500 is 37.50 %. The
// archive starts empty, which makes this registration number 1.
TEST_F(PrintedReports, AutomaticEndOfLotPrintsTheStoredLotWithoutADialog)
{
    int dialogs = 0;
    // Would accept a dialog if one came up, so the count and not a blocked print shows whether the
    // operator was asked.
    PrinterCanvas::SetDialogHook([&dialogs](QPrinter&) {
        ++dialogs;
        return true;
    });
    StartWorking({1500, 2500});
    EndOfLot();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(dialogs, 0);
    const QStringList lines = PdfText::Lines(pdf);
    EXPECT_TRUE(Has(lines, QStringLiteral("-> LAVORAZIONE <-")));
    EXPECT_TRUE(Has(lines, QStringLiteral("Registrazione n. : 1")));
    EXPECT_TRUE(Has(lines, QStringLiteral("PROGRAMMA N. : 3 - MELE")));
    EXPECT_TRUE(Has(lines, QStringLiteral("1 C1 80- 90 01 00 00"))) << lines.join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(Has(lines, QStringLiteral("2500 gr 62.50 %")));
    EXPECT_TRUE(Has(lines, QStringLiteral("1500 gr 37.50 %")));
    EXPECT_TRUE(Has(lines, QStringLiteral("15 C15")));
    EXPECT_EQ(PdfText::Pages(pdf), 1);
    // Finding the text does not show that it is legible; this checks that no printed lines run
    // over each other.
    EXPECT_EQ(PdfText::OverlappingLines(PdfText::Words(pdf)), QStringList());
}

// Both prints go through the same lot form. Printing a stored lot leaves its figures, unit and
// date there, and the report at the end of the run must take none of them.
TEST_F(PrintedReports, EndOfLotAfterAnotherLotsPrintPrintsTheRunsFiguresInGrams)
{
    StartWorking({1500, 2500});
    TSharedState& state = TMainTestAccess::State(*main);
    // WriteLotRecord takes the lot from the shared state, so the running lot is set aside, the
    // other one is written as number 1, and the running lot is put back.
    const TLotRecord running = state.Lot;
    TLotRecord other;
    other.LotProgramCode = QStringLiteral(" 3");
    other.LotCode = QStringLiteral("ALTRO");
    other.LotDeclaredWeight = QStringLiteral("88");
    // Grade totals are optional and counted from 1; each gets a 0 here so that none is left
    // without a value.
    for (int k = 1; k <= 15; ++k)
        other.GradeTotals[size_t(k)] = 0;
    // Large enough to be shown in kilograms: 777000 g appears as 777, a figure that the run's 1500
    // and 2500 g cannot produce.
    other.GradeTotals[1] = 777000;
    other.GradeTotals[2] = 123000;
    other.LotBenchRejects = 0;
    other.LotSortingRejects = 5000;
    state.Lot = other;
    ASSERT_TRUE(WriteLotRecord(state, 1));
    state.Lot = running;
    // Lotti > Stampa of the other lot with its declared weight: the lot form is left with its
    // kilograms, their unit and its own date and time.
    const TMainForms& forms = TMainTestAccess::Forms(*main);
    SetModalHandler([&](QDialog& dialog) {
        if (&dialog != forms.ListaBolle)
            return int(QDialog::Rejected);
        Control<QCheckBox>(dialog, "Part")->setChecked(true);
        Control<ListBox>(dialog, "ListaBox")->setCurrentRow(0);
        return int(QDialog::Accepted);
    });
    main->Item(QStringLiteral("Stampa2"))->trigger();
    SetModalHandler({});
    const QStringList printed = PdfText::Lines(pdf);
    ASSERT_TRUE(Has(printed, QStringLiteral("Registrazione n. : 1"))) << printed.join(QLatin1Char(10)).toStdString();
    // Confirms that the form really was left in kilograms, the condition this test depends on.
    ASSERT_EQ(Control<QLabel>(*forms.NewBolla, "Label24")->text(), QStringLiteral("Kg"));
    // Removed so that the PDF found after the end of lot can only be the new report.
    ASSERT_TRUE(QFile::remove(pdf));

    EndOfLot();
    ASSERT_TRUE(QFile::exists(pdf));
    const QStringList lines = PdfText::Lines(pdf);
    const std::string all = lines.join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(Has(lines, QStringLiteral("-> LAVORAZIONE <-"))) << all;
    // The other lot holds number 1, so the run is stored and printed as number 2, with its total
    // of 1500 + 2500 = 4000 g.
    EXPECT_TRUE(Has(lines, QStringLiteral("Registrazione n. : 2"))) << all;
    EXPECT_TRUE(Has(lines, QStringLiteral("2500 gr 62.50 %"))) << all;
    EXPECT_TRUE(Has(lines, QStringLiteral("1500 gr 37.50 %"))) << all;
    EXPECT_TRUE(Has(lines, QStringLiteral("TOTALE : 4000 gr"))) << all;
    EXPECT_FALSE(lines.join(QLatin1Char(10)).contains(QStringLiteral("Kg"))) << all;
    EXPECT_FALSE(lines.join(QLatin1Char(10)).contains(QStringLiteral("777"))) << all;
    EXPECT_FALSE(Has(lines, QStringLiteral("ALTRO"))) << all;
}

TEST_F(PrintedReports, EndOfLotInGramsPrintsGramsWhenTheLotFormWasLeftShowingKilograms)
{
    StartWorking({1500, 2500});
    // A sampling print in kilograms leaves the lot form's unit at "Kg"; the machine setting then
    // turns to grams without the form told, as a configuration reload leaves it.
    TSharedState& state = TMainTestAccess::State(*main);
    // Three steps build the mismatch: kilograms are set, a print carries them into the form's
    // label, and the setting then goes back to grams with the label still at "Kg". The report must
    // follow the figures of the run, not that label.
    state.Machine.TotalsInGrams = 0;
    main->Item(QStringLiteral("Stampa3"))->trigger();
    ASSERT_EQ(Control<QLabel>(*TMainTestAccess::Forms(*main).NewBolla, "Label24")->text(), QStringLiteral("Kg"));
    ASSERT_TRUE(QFile::remove(pdf));
    state.Machine.TotalsInGrams = 1;
    EndOfLot();
    ASSERT_TRUE(QFile::exists(pdf));
    const QStringList lines = PdfText::Lines(pdf);
    const std::string all = lines.join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(Has(lines, QStringLiteral("-> LAVORAZIONE <-"))) << all;
    EXPECT_TRUE(Has(lines, QStringLiteral("2500 gr 62.50 %"))) << all;
    EXPECT_TRUE(Has(lines, QStringLiteral("1500 gr 37.50 %"))) << all;
    EXPECT_TRUE(Has(lines, QStringLiteral("TOTALE : 4000 gr"))) << all;
    EXPECT_FALSE(Has(lines, QStringLiteral(" kg"))) << all;
}

TEST_F(PrintedReports, ProgramMenuLeftWithoutSavingLeavesTheLotReportsProgramAsLoaded)
{
    StartWorking({1500, 2500});
    // Nuovo clears the editor and the operator types a name, then leaves without "Salva".
    SetModalHandler([](QDialog& form) {
        // The handler may meet a form without this field; findChild then returns null and nothing
        // is typed.
        if (auto* name = form.findChild<QLineEdit*>(QStringLiteral("NomeProgramma")))
            name->setText(QStringLiteral("ALTRO"));
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("Nuovo1"))->trigger();
    SetModalHandler({});
    EndOfLot();
    ASSERT_TRUE(QFile::exists(pdf));
    const QStringList lines = PdfText::Lines(pdf);
    // The name typed in the abandoned editor must not reach the report, which still shows program
    // 3 as loaded.
    EXPECT_TRUE(Has(lines, QStringLiteral("PROGRAMMA N. : 3 - MELE"))) << lines.join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(Has(lines, QStringLiteral("1 C1 80- 90 01 00 00")));
    EXPECT_TRUE(Has(lines, QStringLiteral("15 C15")));
}

TEST_F(PrintedReports, NoPrinterAtTheEndOfLotPrintsNothingAndSaysNothing)
{
    PrinterCanvas::SetAvailabilityHook([] { return false; });
    StartWorking({1500});
    EndOfLot();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
    // A missing printer does not hold up the lot: the unit is still zeroed, exactly once.
    EXPECT_EQ(Count("v1"), 1u);
}

// Sampling prints the live counts of a lot still running, so there is no registration number and
// the unit is left alone. The total is 1234567 + 20000 = 1254567 g; a line with "1234.6 gr" would
// pair the display's kilograms with the unit for grams.
TEST_F(PrintedReports, SamplingPrintAboveAMillionGramsPrintsGramsUnderNumberNone)
{
    StartWorking({1234567, 20000});
    TypeLotData(*main, {{"Numero", QStringLiteral("B77")}, {"Descrizione", QStringLiteral("Verdi Mario")}});
    main->Item(QStringLiteral("Stampa3"))->trigger();
    ASSERT_TRUE(QFile::exists(pdf));
    const QStringList lines = PdfText::Lines(pdf);
    EXPECT_TRUE(Has(lines, QStringLiteral("-> CAMPIONATURA <-")));
    EXPECT_TRUE(Has(lines, QStringLiteral("Registrazione n. : ---")));
    EXPECT_TRUE(Has(lines, QStringLiteral("Bolla Ritiro n. : B77")));
    EXPECT_TRUE(Has(lines, QStringLiteral("Descrizione : Verdi Mario")));
    // The display shows kilograms above 1,000,000 g; the report prints the grams its unit names.
    EXPECT_TRUE(Has(lines, QStringLiteral("1234567 gr")));
    EXPECT_TRUE(Has(lines, QStringLiteral("TOTALE : 1254567 gr")));
    EXPECT_FALSE(Has(lines, QStringLiteral("1234.6 gr")));
    // Nothing stored, nothing zeroed.
    EXPECT_EQ(Count("v1") + Count("V1"), 0u);
}

TEST_F(PrintedReports, StoredLotPrintsItsOwnProducerNameNotTheOneTheFormShows)
{
    // A lot whose producer is no longer in the table: the form's combo shows another producer,
    // the report prints the name the lot keeps.
    StartWorking({1500});
    // The lot and the form are given different producers on purpose, so the printed name shows
    // which of the two the report reads.
    TMainTestAccess::State(*main).Lot.LotProducerCode = QStringLiteral("P999");
    TMainTestAccess::State(*main).Lot.LotProducerName = QStringLiteral("Produttore Cessato");
    Control<QLineEdit>(*TMainTestAccess::Forms(*main).NewBolla, "NomeProd")
        ->setText(QStringLiteral("Primo Produttore"));
    PrinterCanvas::SetDialogHook([](QPrinter&) { return true; });
    // Called directly with number 8 although no lot was stored: the report prints the number it is
    // handed.
    TMainTestAccess::PrintLotReport(*main, 8, QStringLiteral("LAVORAZIONE"),
                                    TMainTestAccess::Forms(*main).NewBolla->ShownReportFigures());
    const QStringList lines = PdfText::Lines(pdf);
    EXPECT_TRUE(Has(lines, QStringLiteral("Descrizione : Produttore Cessato")));
    EXPECT_TRUE(Has(lines, QStringLiteral("Codice : P999")));
    EXPECT_FALSE(Has(lines, QStringLiteral("Primo Produttore")));
    EXPECT_TRUE(Has(lines, QStringLiteral("Registrazione n. : 8")));
}

TEST_F(PrintedReports, SamplingPrintWithNoProgramKnownNamesNoProgram)
{
    StartWorking({1500, 2500});
    main->Item(QStringLiteral("Stampa3"))->trigger();
    // A first print with program 3 known shows that "MELE" does appear on this sheet, which gives
    // meaning to its absence in the loop.
    ASSERT_TRUE(Has(PdfText::Lines(pdf), QStringLiteral("PROGRAMMA N. : 3 - MELE")));
    // 9999: no program known yet; 0: none; 7: a number the programs file does not hold.
    for (const int program : {9999, 0, 7}) {
        SCOPED_TRACE(program);
        // Each round must produce its own file; a PDF left from the round before would satisfy the
        // checks.
        ASSERT_TRUE(QFile::remove(pdf));
        TMainTestAccess::SetCurrentProgramNumber(*main, program);
        main->Item(QStringLiteral("Stampa3"))->trigger();
        const QStringList lines = PdfText::Lines(pdf);
        ASSERT_FALSE(lines.isEmpty());
        // QStringList::contains compares whole lines, so nothing may follow the dash, as in
        // "PROGRAMMA N. : 7 -". The same holds for the grade rows below, which carry just number,
        // weight and share.
        EXPECT_TRUE(lines.contains(QStringLiteral("PROGRAMMA N. : %1 -").arg(program)))
            << lines.join('\n').toStdString();
        EXPECT_FALSE(Has(lines, QStringLiteral("MELE")));
        EXPECT_FALSE(Has(lines, QStringLiteral("C1 ")));
        EXPECT_FALSE(Has(lines, QStringLiteral("Peso")));
        // The live figures are still printed, grade by grade.
        EXPECT_TRUE(lines.contains(QStringLiteral("1 1500 gr 37.50 %"))) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("2 2500 gr 62.50 %")));
        EXPECT_TRUE(Has(lines, QStringLiteral("-> CAMPIONATURA <-")));
    }
}

// Each command is printed twice: once whole, to learn the size of its PDF, and once with room for
// half of it, so that writing fails partway. The first print must give no error and the second
// exactly one.
TEST_F(PrintedReports, APrinterThatFailsOnThePageIsToldInABox)
{
    StartWorking({1500, 2500});
    PrinterCanvas::SetDialogHook([](QPrinter&) { return true; });
    // Chooses the first row if the form has a list; used for the program sheet, the one command
    // here that gets a modal handler.
    auto pickFirst = [](QDialog& form) {
        if (auto* list = form.findChild<ListBox*>(QStringLiteral("ListaBox")))
            list->setCurrentRow(0);
        return int(QDialog::Accepted);
    };
    const struct {
        const char* name;
        std::function<void()> print;
    } cases[] = {
        {"sampling print", [&] { main->Item(QStringLiteral("Stampa3"))->trigger(); }},
        {"lot report",
         [&] {
             TMainTestAccess::PrintLotReport(*main, 8, QStringLiteral("LAVORAZIONE"),
                                             TMainTestAccess::Forms(*main).NewBolla->ShownReportFigures());
         }},
        {"cost report", [&] { main->Item(QStringLiteral("Stampacosti1"))->trigger(); }},
        {"program sheet",
         [&] {
             SetModalHandler(pickFirst);
             main->Item(QStringLiteral("Stampa1"))->trigger();
             SetModalHandler({});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdf);
        messages.Clear();
        c.print();
        const qint64 whole = QFileInfo(pdf).size();
        // Guards the measurement: half of an empty or tiny file would be no useful limit for the
        // second print.
        ASSERT_GT(whole, 1024);
        EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());

        QFile::remove(pdf);
        {
            // The limit lasts for this block alone, so it is lifted before the messages are
            // checked and before the next case prints. A file of 20000 bytes, for example, would
            // be cut off at 10000.
            const FileSizeLimit full{rlim_t(whole / 2)};
            // If the limit could not be set, the second print would succeed and the missing
            // message would point to the wrong cause.
            ASSERT_TRUE(full.Active());
            c.print();
        }
        EXPECT_EQ(messages.Texts(MessageKind::Error),
                  std::vector<QString>{QStringLiteral("Errore della stampante: la stampa non è stata completata!")});
    }
}

// The sheet is for the program picked from the list, not necessarily the one running; here the
// first row is program 3.
TEST_F(PrintedReports, ProgramSheetOfThePickedProgram)
{
    StartWorking({1500});
    SetModalHandler([](QDialog& form) {
        if (auto* list = form.findChild<ListBox*>(QStringLiteral("ListaBox")))
            list->setCurrentRow(0);
        return int(QDialog::Accepted);
    });
    main->Item(QStringLiteral("Stampa1"))->trigger();
    SetModalHandler({});
    ASSERT_TRUE(QFile::exists(pdf));
    const QStringList lines = PdfText::Lines(pdf);
    EXPECT_TRUE(Has(lines, QStringLiteral("PROGRAMMA N. : 3 - MELE")));
    EXPECT_TRUE(Has(lines, QStringLiteral("N. 01 02 03")));
    EXPECT_TRUE(Has(lines, QStringLiteral("15 C15")));
}

}  // namespace
