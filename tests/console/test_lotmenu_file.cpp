// The lot menu with the lots in bolle.dat: new, edit and delete of stored lots, and a resumed lot
// that a delete moves.
#include "FormControl.h"
#include "LotRoadFixture.h"
#include "PdfText.h"
#include "TMainTestAccess.h"
#include "console/StateFiles.h"
#include "lots/TListaBolle.h"
#include "lots/TNewBolla.h"
#include "platform/ListBox.h"
#include "platform/ModalForm.h"
#include "storage/LotFile.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// These tests put four lots in the archive, start the console and drive the menu commands through
// a modal handler that plays the operator. The handler must be set before the click, since the
// dialogs open and close inside it. A delete takes two answers: the row from the handler and the
// yes or no from messages. Results are read back from the file by Codes(), so they show what was
// stored and not just what a form displays.
std::string S(const QString& s)
{
    return s.toStdString();
}

class LotMenuFile : public LotRoadFixture {
protected:
    void SetUp() override
    {
        LotRoadFixture::SetUp();
        PrepareFolder("");
        for (int n = 1; n <= 4; ++n) {
            TLotRecord lot;
            lot.LotProgramCode = QStringLiteral(" 3");
            lot.LotCode = QStringLiteral("L%1").arg(n);
            for (int k = 1; k <= 15; ++k)
                lot.GradeTotals[size_t(k)] = 100 * n;
            lot.LotBenchRejects = lot.LotSortingRejects = 0;
            TMainTestAccess::State(*main).Lot = lot;
            ASSERT_TRUE(WriteLotRecord(TMainTestAccess::State(*main), n));
        }
        TMainTestAccess::State(*main).Lot = TLotRecord{};
        Start();
        ASSERT_FALSE(main->Settings().LotsInMySQL);
        messages.Clear();
    }
    // The lot codes of bolle.dat in record order.
    QStringList Codes()
    {
        QStringList codes;
        const LotArchiveFile file = LotArchive(TMainTestAccess::State(*main));
        for (int n = 1;; ++n) {
            TLotRecord lot;
            QString error;
            if (!file.ReadLotRecord(n, lot, &error))
                break;
            codes << lot.LotCode.trimmed();
        }
        return codes;
    }
    // The lot list answers with row r; the lot form with OK, after edit.
    void Answer(int row, std::function<void(TNewBolla&)> edit = {})
    {
        SetModalHandler([this, row, edit](QDialog& form) {
            if (&form == forms->ListaBolle.get()) {
                Control<ListBox>(*forms->ListaBolle, "ListaBox")->setCurrentRow(row);
                return int(QDialog::Accepted);
            }
            if (&form == forms->NewBolla.get() && edit) {
                edit(*forms->NewBolla);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
    }
};

TEST_F(LotMenuFile, DeleteAsksAndRemovesOnlyThePickedRecord)
{
    Answer(1);
    TMainTestAccess::Cancella2Click(*main);
    ASSERT_EQ(messages.Texts(MessageKind::Confirmation).size(), 1u);
    EXPECT_TRUE(messages.Texts(MessageKind::Confirmation)[0].startsWith(QStringLiteral("Cancellare la bolla N: 2 ?")));
    EXPECT_EQ(Codes(), (QStringList{"L1", "L2", "L3", "L4"}));
    EXPECT_EQ(Control<ListBox>(*forms->ListaBolle, "ListaBox")->count(), 4);

    messages.AnswerNext(true);
    TMainTestAccess::Cancella2Click(*main);
    EXPECT_EQ(Codes(), (QStringList{"L1", "L3", "L4"}));
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

TEST_F(LotMenuFile, ResumedLotIsFollowedThroughADeleteAndAnEdit)
{
    TMainTestAccess::SetResumeLot(*main, true, 3);
    TMainTestAccess::RememberLotRecord(*main, 3);
    Answer(1);
    messages.AnswerNext(true);
    TMainTestAccess::Cancella2Click(*main);
    ASSERT_EQ(Codes(), (QStringList{"L1", "L3", "L4"}));
    EXPECT_EQ(main->EndOfLot().ResumeLotNumber, 2);
    EXPECT_EQ(TMainTestAccess::ResumedLotNumber(*main), 2);

    // Editing the lot that now stands at the resumed lot's old number leaves the resumed lot where it is.
    Answer(2, [](TNewBolla& f) { Control<QLineEdit>(f, "Numero")->setText(QStringLiteral("L4X")); });
    main->Item(QStringLiteral("Modifica2"))->trigger();
    EXPECT_EQ(Codes(), (QStringList{"L1", "L3", "L4X"}));
    EXPECT_EQ(TMainTestAccess::ResumedLotNumber(*main), 2);

    // The resumed lot itself deleted: its end is stored as a new lot.
    Answer(1);
    messages.AnswerNext(true);
    TMainTestAccess::Cancella2Click(*main);
    EXPECT_EQ(Codes(), (QStringList{"L1", "L4X"}));
    EXPECT_EQ(main->EndOfLot().ResumeLotNumber, 0);
}

TEST_F(LotMenuFile, NewLotGoesAfterTheLastAndEditStaysInPlace)
{
    QString caption;
    SetModalHandler([&](QDialog& form) {
        caption = form.windowTitle();
        Control<QLineEdit>(*forms->NewBolla, "Numero")->setText(QStringLiteral("L5"));
        return int(QDialog::Accepted);
    });
    main->Item(QStringLiteral("Nuova1"))->trigger();
    EXPECT_EQ(S(caption), "Nuova Bolla N:  5");
    EXPECT_EQ(Codes(), (QStringList{"L1", "L2", "L3", "L4", "L5"}));

    Answer(0, [&](TNewBolla& f) {
        caption = f.windowTitle();
        EXPECT_EQ(S(Control<QLineEdit>(f, "Numero")->text().trimmed()), "L1");  // the record's field, blanks and all
        Control<QLineEdit>(f, "Numero")->setText(QStringLiteral("L1X"));
    });
    main->Item(QStringLiteral("Modifica2"))->trigger();
    EXPECT_EQ(S(caption), "Modifica Bolla N:1");
    EXPECT_EQ(Codes(), (QStringList{"L1X", "L2", "L3", "L4", "L5"}));
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

TEST_F(LotMenuFile, PrintNamesTheProducerTheRecordHolds)
{
    for (int n = 1; n <= 4; ++n) {
        TLotRecord lot;
        lot.LotProgramCode = QStringLiteral(" 3");
        lot.LotCode = QStringLiteral("L%1").arg(n);
        lot.LotProducerCode = QStringLiteral("P%1").arg(n);
        lot.LotProducerName = QStringLiteral("Produttore %1").arg(n);
        lot.LotBenchRejects = lot.LotSortingRejects = 0;
        TMainTestAccess::State(*main).Lot = lot;
        ASSERT_TRUE(WriteLotRecord(TMainTestAccess::State(*main), n));
    }
    TempDir out;
    const QString pdf = out.File(QStringLiteral("bolla.pdf"));
    PdfText::PrintTo printTo(pdf);
    for (const int row : {2, 0}) {
        SCOPED_TRACE(row);
        QFile::remove(pdf);
        Answer(row);
        main->Item(QStringLiteral("Stampa2"))->trigger();
        const QStringList lines = PdfText::Lines(pdf);
        EXPECT_TRUE(lines.contains(QStringLiteral("Descrizione : Produttore %1").arg(row + 1)))
            << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Codice : P%1").arg(row + 1)));
        EXPECT_TRUE(lines.contains(QStringLiteral("Registrazione n. : %1").arg(row + 1)));
    }
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

TEST_F(LotMenuFile, PrintWithItsCorrectionsPrintsTheFiguresTheLotFormShows)
{
    TLotRecord lot;
    lot.LotProgramCode = QStringLiteral(" 3");
    lot.LotCode = QStringLiteral("L1");
    lot.LotDeclaredWeight = QStringLiteral("88");
    for (int k = 1; k <= 15; ++k)
        lot.GradeTotals[size_t(k)] = 0;
    lot.GradeTotals[1] = 400;
    lot.GradeTotals[2] = 1234;
    lot.LotBenchRejects = 40;
    lot.LotSortingRejects = 80;
    TMainTestAccess::State(*main).Lot = lot;
    ASSERT_TRUE(WriteLotRecord(TMainTestAccess::State(*main), 1));
    TMainSettings settings = main->Settings();
    settings.GradeCorrection[1] = true;
    TMainTestAccess::SetSettings(*main, settings);
    TempDir out;
    const QString menu = out.File(QStringLiteral("menu.pdf"));
    const QString form = out.File(QStringLiteral("form.pdf"));
    const struct {
        const char* name;
        bool part;
        bool scart;
        int inGrams;
    } cases[] = {{"plain grams", false, false, 1}, {"plain kilograms", false, false, 0},
                 {"partita", true, false, 1},      {"scarto", false, true, 1},
                 {"both", true, true, 0},          {"plain after both", false, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMainTestAccess::State(*main).Machine.TotalsInGrams = c.inGrams;
        SetModalHandler([&](QDialog& dialog) {
            if (&dialog != forms->ListaBolle.get())
                return int(QDialog::Rejected);
            Control<QCheckBox>(dialog, "Part")->setChecked(c.part);
            Control<QCheckBox>(dialog, "Scart")->setChecked(c.scart);
            Control<ListBox>(dialog, "ListaBox")->setCurrentRow(0);
            return int(QDialog::Accepted);
        });
        {
            PdfText::PrintTo printTo(menu);
            main->Item(QStringLiteral("Stampa2"))->trigger();
        }
        SetModalHandler({});
        // The same lot printed from the texts the lot form was left with.
        {
            PdfText::PrintTo printTo(form);
            TMainTestAccess::PrintLotReport(*main, 1, QStringLiteral("LAVORAZIONE"),
                                            forms->NewBolla->ShownReportFigures());
        }
        ASSERT_TRUE(PdfText::Lines(menu).contains(QStringLiteral("Registrazione n. : 1")));
        EXPECT_EQ(S(PdfText::Layout(menu)), S(PdfText::Layout(form)));
    }
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

TEST_F(LotMenuFile, PrintShowsItsOwnTextsWhileTheListIsOpenAndPutsThemBack)
{
    TListaBolle& list = *forms->ListaBolle;
    const QString caption = list.windowTitle();
    RunFigures figures = main->Figures();
    figures.CostTextTitle = QStringLiteral("Costo al Kg. ");
    figures.CostTextLire = QStringLiteral("L.    100");
    TMainTestAccess::SetFigures(*main, figures);
    SetModalHandler([&](QDialog& form) {
        if (&form != &list)
            return int(QDialog::Rejected);
        EXPECT_EQ(S(list.windowTitle()), " Stampa Bolla ");
        EXPECT_EQ(S(Control<QLabel>(list, "Label1")->text()), "selezionare la bolla");
        EXPECT_EQ(S(Control<QLabel>(list, "Label2")->text()), "Numero Bolle");
        EXPECT_FALSE(Control<QCheckBox>(list, "Part")->isHidden());
        EXPECT_FALSE(Control<QCheckBox>(list, "Part")->isChecked());
        Control<ListBox>(list, "ListaBox")->setCurrentRow(2);
        return int(QDialog::Accepted);
    });
    main->Item(QStringLiteral("Stampa2"))->trigger();
    EXPECT_TRUE(Control<QLineEdit>(*forms->NewBolla, "Numero")->text().startsWith(QStringLiteral("L3")));
    EXPECT_EQ(list.windowTitle(), caption);
    EXPECT_EQ(S(Control<QLabel>(list, "Label1")->text()), "Selezionare la Bolla");
    EXPECT_TRUE(Control<QCheckBox>(list, "Part")->isHidden());
    EXPECT_TRUE(Control<QCheckBox>(list, "Scart")->isHidden());
    EXPECT_EQ(Codes(), (QStringList{"L1", "L2", "L3", "L4"}));
    EXPECT_TRUE(main->Figures().CostTextTitle.isEmpty());
    EXPECT_TRUE(main->Figures().CostTextLire.isEmpty());
}

}  // namespace
