// The lot menu, the lot list's filters and the producer menu on the lots and producers in the
// throwaway MariaDB, through the whole console.
#include "FormControl.h"
#include "MySqlLotsFixture.h"
#include "TMainTestAccess.h"
#include "lots/TListaBolle.h"
#include "lots/TNewBolla.h"
#include "lots/TNewProduttore.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/ModalForm.h"
#include "platform/MySqlConnection.h"
#include "programs/TListaProgrammi.h"
#include "storage/ArchiveTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSqlQuery>

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}

// The lots and producers used below: producer codes with quotes, percent signs and SQL words.
const char* const kLots = "(1, 'A', '2026-02-01 10:00:00', '03', 'P1', 'uno'), "
                          "(2, 'B', '2026-03-01 10:00:00', ' 3', 'P2', 'due'), "
                          "(3, 'C', '2026-04-01 10:00:00', '07', 'P1', 'tre'), "
                          "(4, 'D', '2025-12-31 10:00:00', '03', 'P1', 'quattro'), "
                          "(6, 'E', '2026-05-01 10:00:00', '03', 'O''R%1', 'sei'), "
                          "(7, 'F', '2026-05-02 10:00:00', '03', '%', 'sette'), "
                          "(8, 'G', '2026-05-03 10:00:00', '03', ''';DRO', 'otto')";

// Seven lots and four producers, chosen for their gaps and odd forms: number 5 is missing, lot 2
// has program ' 3' where others have '03', and lot 4 is dated 2025. In SQL a doubled quote stands
// for one, so lot 6 names producer O'R%1 and lot 8 names ';DRO.
class LotMenuTable : public MySqlLotsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MySqlLotsFixture::SetUp());
        // The rows are joined with + and not put in with arg(), because they hold the text %1,
        // which arg() would take for a place marker.
        ASSERT_EQ(S(TestDb::Exec(QStringLiteral("INSERT INTO bolle (num_bolla, codice_bolla, data_bolla, cod_program, "
                                                "cod_prod, note) VALUES ") +
                                 QString::fromLatin1(kLots))),
                  "");
        ASSERT_EQ(S(TestDb::Exec(QStringLiteral("INSERT INTO produttori (num_prod, cod_prod, nome_prod) VALUES "
                                                "(1, 'P1', 'ROSSI'), (2, 'P2', 'BIANCHI'), (3, 'P3', 'VERDI'), "
                                                "(4, 'O''R%1', 'NERI')"))),
                  "");
        Start();
        ASSERT_TRUE(main->Settings().LotsInMySQL);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use
        // Tablebolle without checking it again.
        ASSERT_TRUE(main->Archives().Tablebolle && main->Archives().Tablebolle->Active());
        messages.Clear();  // start-up's own boxes
    }
    QString Producer(const QString& sql) { return FirstValue(Db(), sql); }
    int Producers() { return Producer(QStringLiteral("SELECT COUNT(*) FROM produttori")).toInt(); }
    // The lot numbers the lot list holds now.
    QStringList Listed()
    {
        // LotNumbers counts from 1: entry 0 is skipped and LotCount entries are taken, so entry i
        // of the state is item i - 1 here and row i - 1 of the list box.
        const TLotList& l = TMainTestAccess::State(*main).Lots;
        return l.LotNumbers.mid(1, l.LotCount);
    }
    // The row of the lot list that shows lot n.
    int RowOf(int n) { return int(Listed().indexOf(QString::number(n))); }
    TListaBolle& List() { return *forms->ListaBolle; }
};

// The lots are 1 to 4 and 6 to 8, so the gap at 5 is offered before 9. The cancelled form must not
// use the number up: the second form gets 5 again.
TEST_F(LotMenuTable, NewLotTakesTheFirstFreeNumberAndCancelStoresNothing)
{
    QString caption;
    SetModalHandler([&](QDialog& form) {
        caption = form.windowTitle();
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("Nuova1"))->trigger();
    EXPECT_EQ(S(caption), "Nuova Bolla N:  5");
    EXPECT_EQ(Rows(), 7);

    SetModalHandler([&](QDialog& form) {
        caption = form.windowTitle();
        Control<QLineEdit>(*forms->NewBolla, "Numero")->setText(QStringLiteral("NUOVO"));
        return int(QDialog::Accepted);
    });
    main->Item(QStringLiteral("Nuova1"))->trigger();
    EXPECT_EQ(S(caption), "Nuova Bolla N:  5");
    EXPECT_EQ(S(Value(5, "codice_bolla")), "NUOVO");
    EXPECT_EQ(Rows(), 8);
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

// Picks lot 2 in the list, changes its code in the lot form and checks that the row is changed in
// place: the count stays 7 and lot 1 keeps its code.
TEST_F(LotMenuTable, EditStoresThePickedLotUnderItsOwnNumber)
{
    QStringList seen;
    SetModalHandler([&](QDialog& form) {
        seen << form.windowTitle();
        if (&form == &List()) {
            EXPECT_EQ(Control<QComboBox>(List(), "Prodlist")->currentIndex(), -1);
            EXPECT_EQ(Control<QComboBox>(List(), "ProgList")->currentIndex(), -1);
            // Listed is 1, 2, 3, 4, 6, 7, 8, so lot 2 is row 1.
            Control<ListBox>(List(), "ListaBox")->setCurrentRow(RowOf(2));
            return int(QDialog::Accepted);
        }
        if (&form != forms->NewBolla.get())
            return int(QDialog::Rejected);
        EXPECT_EQ(S(Control<QLineEdit>(*forms->NewBolla, "Numero")->text()), "B");
        EXPECT_FALSE(Control<QCheckBox>(*forms->NewBolla, "Corr")->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(*forms->NewBolla, "Pes")->isChecked());
        Control<QLineEdit>(*forms->NewBolla, "Numero")->setText(QStringLiteral("B-MOD"));
        return int(QDialog::Accepted);
    });
    main->Item(QStringLiteral("Modifica2"))->trigger();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(S(seen[1]), "Modifica Bolla N:2");
    EXPECT_EQ(S(Value(2, "codice_bolla")), "B-MOD");
    EXPECT_EQ(S(Value(1, "codice_bolla")), "A");
    EXPECT_EQ(Rows(), 7);
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

// Runs the command twice with the same handler. The first run deletes nothing, so RowOf(3) is row
// 2 both times.
TEST_F(LotMenuTable, DeleteAsksNamingTheLotAndRemovesOnlyIt)
{
    SetModalHandler([&](QDialog&) {
        Control<ListBox>(List(), "ListaBox")->setCurrentRow(RowOf(3));
        return int(QDialog::Accepted);
    });
    // Answered No: nothing leaves the table.
    TMainTestAccess::Cancella2Click(*main);
    ASSERT_EQ(messages.Texts(MessageKind::Confirmation).size(), 1u);
    EXPECT_TRUE(messages.Texts(MessageKind::Confirmation)[0].startsWith(QStringLiteral("Cancellare la bolla N: 3 ?")));
    EXPECT_EQ(Rows(), 7);

    // Without a queued answer the question counts as No, so Yes has to be given before the command
    // runs.
    messages.AnswerNext(true);
    TMainTestAccess::Cancella2Click(*main);
    EXPECT_EQ(Rows(), 6);
    EXPECT_EQ(S(Value(3, "codice_bolla")), "<none>");
    for (int n : {1, 2, 4, 6, 7, 8})
        EXPECT_NE(S(Value(n, "codice_bolla")), "<none>") << n;
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);

    // The freed number is offered again.
    EXPECT_EQ(TMainTestAccess::NextFreeLotNumber(*main), 3);
}

// Deletes the lot that is to be resumed, then a different one. Only the first may change the
// resume number.
TEST_F(LotMenuTable, DeletingTheResumedLotStoresItsEndAsANewLot)
{
    TMainTestAccess::SetResumeLot(*main, true, 4);
    SetModalHandler([&](QDialog&) {
        Control<ListBox>(List(), "ListaBox")->setCurrentRow(RowOf(4));
        return int(QDialog::Accepted);
    });
    messages.AnswerNext(true);
    TMainTestAccess::Cancella2Click(*main);
    EXPECT_EQ(S(Value(4, "codice_bolla")), "<none>");
    // Number 4 is free again and goes to the next new lot; the resumed lot may not end over it.
    EXPECT_TRUE(main->EndOfLot().ResumeLotPending);
    // The resume stays pending but loses its number, so 0 stands for no row to write back to.
    EXPECT_EQ(main->EndOfLot().ResumeLotNumber, 0);

    // Deleting another lot leaves the resumed lot's number alone.
    TMainTestAccess::SetResumeLot(*main, true, 6);
    SetModalHandler([&](QDialog&) {
        Control<ListBox>(List(), "ListaBox")->setCurrentRow(RowOf(2));
        return int(QDialog::Accepted);
    });
    messages.AnswerNext(true);
    TMainTestAccess::Cancella2Click(*main);
    EXPECT_EQ(main->EndOfLot().ResumeLotNumber, 6);
}

// Calls the filter directly with a producer, a program and a date range. An empty text leaves that
// filter out, and each case gives the lots expected, in number order.
TEST_F(LotMenuTable, FiltersAloneAndTogether)
{
    const QDateTime from(QDate(2026, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(2027, 1, 1), QTime(0, 0));
    struct Case {
        const char* producer;
        const char* program;
        QDateTime ini, fin;
        QStringList lots;
    };
    // Earlier than any lot in the table, so that a case with it is not narrowed by date.
    const QDateTime wide(QDate(2000, 1, 1), QTime(0, 0));
    // Program 3 matches both '03' and ' 3', so the second case includes lot 2 and leaves out only
    // lot 3, which has '07'. The third drops lot 4 of 2025-12-31. With P1, 3 and 2026 together
    // only lot 1 is left: lot 3 fails on program, lot 4 on date.
    const Case cases[] = {
        {"P1", "", wide, to, {"1", "3", "4"}},
        {"", "3", wide, to, {"1", "2", "4", "6", "7", "8"}},
        {"", "", from, to, {"1", "2", "3", "6", "7", "8"}},
        {"P1", "3", from, to, {"1"}},
        {"P1", "7", wide, to, {"3"}},
        {"P2", "7", wide, to, {}},
        // Both ends are left out.
        {"", "", QDateTime(QDate(2026, 2, 1), QTime(10, 0)), QDateTime(QDate(2026, 4, 1), QTime(10, 0)), {"2"}},
        // Texts that SQL would read otherwise find only the lot that carries them.
        {"O'R%1", "", wide, to, {"6"}},
        {"%", "", wide, to, {"7"}},
        {"';DRO", "", wide, to, {"8"}},
        {"' OR 1=1 --", "", wide, to, {}},
    };
    for (const Case& c : cases) {
        TMainTestAccess::FillLotListFiltered(*main, QString::fromUtf8(c.producer), QString::fromLatin1(c.program),
                                             c.ini, c.fin);
        EXPECT_EQ(Listed(), c.lots) << c.producer << " / " << c.program;
        EXPECT_EQ(Control<ListBox>(List(), "ListaBox")->count(), c.lots.size());
        // NumMax shows the count right-aligned in four places: 3 lots give three blanks and a 3.
        EXPECT_EQ(S(Control<QLineEdit>(List(), "NumMax")->text()), S(PadLeft(QString::number(c.lots.size()), 4)));
    }
    // Every row of the filtered list has the filtered head.
    TMainTestAccess::FillLotListFiltered(*main, QStringLiteral("P2"), QString(), wide, to);
    ASSERT_EQ(Control<ListBox>(List(), "ListaBox")->count(), 1);
    EXPECT_TRUE(Control<ListBox>(List(), "ListaBox")->text(0).startsWith(QStringLiteral("   2 ")));
    // No statement changed anything.
    EXPECT_EQ(Rows(), 7);
    EXPECT_EQ(Producers(), 4);
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

TEST_F(LotMenuTable, FiltersChosenInTheListAndClearedAgain)
{
    SetModalHandler([&](QDialog&) {
        // The window opens unfiltered: all seven lots are listed, lot 4 of 2025 too, although the
        // date edits start at this year. The dates count only once a filter is applied.
        EXPECT_EQ(Control<ListBox>(List(), "ListaBox")->count(), 7);
        // The unfiltered list puts the number in angle brackets; the filtered list, as checked in
        // the test above, does not.
        EXPECT_TRUE(Control<ListBox>(List(), "ListaBox")->text(0).startsWith(QStringLiteral("<   1> ")));
        // The start values follow the clock of the machine, so the test sets fixed dates before it
        // filters.
        EXPECT_EQ(Control<QDateEdit>(List(), "Date_ini")->date(), QDate(QDate::currentDate().year(), 1, 1));
        EXPECT_EQ(Control<QDateEdit>(List(), "Date_fin")->date(), QDate::currentDate());
        Control<QDateEdit>(List(), "Date_ini")->setDate(QDate(2026, 1, 1));
        Control<QDateEdit>(List(), "Date_fin")->setDate(QDate(2026, 12, 31));
        // The producer row of P1, then the program row of program 3 (the only program).
        Control<QComboBox>(List(), "Prodlist")->setCurrentIndex(0);
        List().ProdlistClick();
        EXPECT_EQ(Listed(), (QStringList{"1", "3"}));  // lot 4 is of last year
        Control<QComboBox>(List(), "ProgList")->setCurrentIndex(0);
        // The program is added to the producer filter: lot 3 has program 07 and drops out.
        List().ProgListClick();
        EXPECT_EQ(Listed(), (QStringList{"1"}));
        Control<QDateEdit>(List(), "Date_ini")->setDate(QDate(2000, 1, 1));
        // Moving the start back to 2000 lets lot 4 in again, while producer and program still
        // hold: lot 3 stays out.
        List().Date_iniChange();
        EXPECT_EQ(Listed(), (QStringList{"1", "4"}));
        List().Button1Click();
        EXPECT_EQ(Listed().size(), 7);
        EXPECT_EQ(Control<QComboBox>(List(), "Prodlist")->currentIndex(), -1);
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("Modifica2"))->trigger();
}

TEST_F(LotMenuTable, NewProducerIsAppendedAndShownInTheLotForm)
{
    QString caption;
    SetModalHandler([&](QDialog& form) {
        caption = form.windowTitle();
        // Four producers are in the table, so the next number is 5, shown in three places.
        EXPECT_EQ(S(forms->NewProduttore->Producer().Number), "  5");
        Control<QLineEdit>(*forms->NewProduttore, "Cod_Prod")->setText(QStringLiteral("P9"));
        forms->NewProduttore->Cod_ProdExit();
        Control<QLineEdit>(*forms->NewProduttore, "nome_prod")->setText(QStringLiteral("GIALLI"));
        return int(QDialog::Accepted);
    });
    main->Item(QStringLiteral("Nuovo2"))->trigger();
    EXPECT_EQ(S(caption), "Nuovo Produttore N:  5");
    EXPECT_EQ(Producers(), 5);
    EXPECT_EQ(S(Producer(QStringLiteral("SELECT nome_prod FROM produttori WHERE cod_prod = 'P9'"))), "GIALLI");
    TMainTestAccess::FillProducerComboLot(*main);
    EXPECT_GE(Control<QComboBox>(*forms->NewBolla, "Produttori")->findText(QStringLiteral("(P9) GIALLI")), 0);
    TMainTestAccess::FillProducerList(*main);
    EXPECT_EQ(TMainTestAccess::State(*main).Producers.ProducerCount, 5);

    // A code that is taken is emptied on leaving the edit; saved anyway it writes over nothing.
    SetModalHandler([&](QDialog&) {
        // Lower case p1 is taken for the existing P1: the comparison ignores letter case.
        Control<QLineEdit>(*forms->NewProduttore, "Cod_Prod")->setText(QStringLiteral("p1"));
        forms->NewProduttore->Cod_ProdExit();
        EXPECT_EQ(S(forms->NewProduttore->Producer().Code), "");
        // The taken code is put back after the leave check has run, so only the check at saving
        // can stop it. That gives the second of the two equal messages below.
        Control<QLineEdit>(*forms->NewProduttore, "Cod_Prod")->setText(QStringLiteral("P1"));
        Control<QLineEdit>(*forms->NewProduttore, "nome_prod")->setText(QStringLiteral("INTRUSO"));
        return int(QDialog::Accepted);
    });
    messages.Clear();
    main->Item(QStringLiteral("Nuovo2"))->trigger();
    EXPECT_EQ(messages.Texts(MessageKind::Information),
              (std::vector<QString>{QStringLiteral("Codice produttore gia esistente, reinserire il codice!"),
                                    QStringLiteral("Codice produttore gia esistente, reinserire il codice!")}));
    EXPECT_EQ(Producers(), 5);
    EXPECT_EQ(S(Producer(QStringLiteral("SELECT nome_prod FROM produttori WHERE cod_prod = 'P1'"))), "ROSSI");
}

// Row 1 of the picker is P2. Three edits of it follow: its own code left alone, another code
// refused on leaving, and another code that reaches the save.
TEST_F(LotMenuTable, EditedProducerKeepsItsOwnCodeAndRow)
{
    // Runs the edit command once: picks the producer in the given row, then hands the producer
    // form to edit and accepts it.
    auto pickAndEdit = [&](int row, std::function<void(TNewProduttore&)> edit) {
        // row and edit are captured by value because the handler stays set after pickAndEdit
        // returns, when its parameters are gone.
        SetModalHandler([this, row, edit](QDialog& form) {
            if (&form == forms->ListaProgrammi.get()) {
                EXPECT_EQ(S(form.windowTitle()), "Lista Produttori");
                Control<ListBox>(*forms->ListaProgrammi, QStringLiteral("ListaBox"))->setCurrentRow(row);
                return int(QDialog::Accepted);
            }
            edit(*forms->NewProduttore);
            return int(QDialog::Accepted);
        });
        main->Item(QStringLiteral("Modifica3"))->trigger();
    };
    // Its own code, entered and left unchanged, stays.
    pickAndEdit(1, [&](TNewProduttore& f) {
        EXPECT_EQ(S(f.windowTitle()), "Modifica produttore Cod: P2");
        EXPECT_EQ(S(f.Producer().Code), "P2");
        // A code is not a duplicate of itself, so leaving the edit must neither empty it nor show
        // a message.
        f.Cod_ProdExit();
        EXPECT_EQ(S(f.Producer().Code), "P2");
        Control<QLineEdit>(f, "nome_prod")->setText(QStringLiteral("BIANCHI SRL"));
    });
    EXPECT_EQ(messages.Count(MessageKind::Information), 0);
    EXPECT_EQ(Producers(), 4);
    EXPECT_EQ(S(Producer(QStringLiteral("SELECT nome_prod FROM produttori WHERE cod_prod = 'P2'"))), "BIANCHI SRL");
    EXPECT_EQ(S(Producer(QStringLiteral("SELECT num_prod FROM produttori WHERE cod_prod = 'P2'"))), "2");

    // Another producer's code is refused; the code edit left empty keeps the producer's own.
    pickAndEdit(1, [&](TNewProduttore& f) {
        Control<QLineEdit>(f, "Cod_Prod")->setText(QStringLiteral("P3"));
        // P3 belongs to VERDI, so the check empties the edit. Accepted in that state, the form
        // changes the name but keeps code P2, and no row gets an empty code.
        f.Cod_ProdExit();
        EXPECT_EQ(S(f.Producer().Code), "");
        Control<QLineEdit>(f, "nome_prod")->setText(QStringLiteral("BIANCHI SPA"));
    });
    EXPECT_EQ(Producers(), 4);
    EXPECT_EQ(S(Producer(QStringLiteral("SELECT nome_prod FROM produttori WHERE cod_prod = 'P2'"))), "BIANCHI SPA");
    EXPECT_EQ(S(Producer(QStringLiteral("SELECT nome_prod FROM produttori WHERE cod_prod = 'P3'"))), "VERDI");
    EXPECT_EQ(S(Producer(QStringLiteral("SELECT COUNT(*) FROM produttori WHERE cod_prod = ''"))), "0");

    // Saved with another producer's code, nothing is written.
    pickAndEdit(1, [&](TNewProduttore& f) {
        // No Cod_ProdExit here, so the taken code is still in the edit when the form is saved.
        Control<QLineEdit>(f, "Cod_Prod")->setText(QStringLiteral("P3"));
        Control<QLineEdit>(f, "nome_prod")->setText(QStringLiteral("SOPRA"));
    });
    EXPECT_EQ(S(Producer(QStringLiteral("SELECT nome_prod FROM produttori WHERE cod_prod = 'P3'"))), "VERDI");
    EXPECT_EQ(Producers(), 4);
    // The picker has its own texts again.
    EXPECT_NE(S(forms->ListaProgrammi->windowTitle()), "Lista Produttori");
}

TEST_F(LotMenuTable, ProducerOfALotIsKeptAndAnUnusedOneDeleted)
{
    auto pick = [&](int row) {
        SetModalHandler([this, row](QDialog&) {
            Control<ListBox>(*forms->ListaProgrammi, QStringLiteral("ListaBox"))->setCurrentRow(row);
            return int(QDialog::Accepted);
        });
        main->Item(QStringLiteral("cancella3"))->trigger();
    };
    pick(0);  // P1, named by lots
    EXPECT_EQ(
        messages.Texts(MessageKind::Error),
        (std::vector<QString>{QStringLiteral("Il produttore è usato da alcune bolle; non è possibile cancellarlo!")}));
    EXPECT_EQ(Producers(), 4);
    // P3 goes without a queued answer, unlike the delete of a lot, which needs a Yes.
    pick(2);  // P3, named by no lot
    EXPECT_EQ(Producers(), 3);
    EXPECT_EQ(S(Producer(QStringLiteral("SELECT COUNT(*) FROM produttori WHERE cod_prod = 'P3'"))), "0");
    TMainTestAccess::FillProducerList(*main);
    EXPECT_EQ(TMainTestAccess::State(*main).Producers.ProducerCount, 3);
    // The refill also brings the producer filter of the lot list up to date: P1, P2 and O'R%1
    // remain.
    EXPECT_EQ(Control<QComboBox>(List(), "Prodlist")->count(), 3);
}

// Checks that no command needs the whole table in the cursor: RecordCount, the rows the cursor
// holds, stays at 0 or 1 while the table has seven lots or more.
TEST_F(LotMenuTable, TheLotsCursorHoldsOneRowAtMostAndEachCommandFindsItsRows)
{
    Dataset& lots = *main->Archives().Tablebolle;
    EXPECT_EQ(lots.RecordCount(), 0);
    EXPECT_EQ(*lots.CountRows(), 7);
    // The lot list: every lot, in number order.
    SetModalHandler([](QDialog&) { return int(QDialog::Rejected); });
    main->Item(QStringLiteral("Modifica2"))->trigger();
    // An empty handler takes the last one away, so that it does not answer later dialogs.
    SetModalHandler({});
    EXPECT_EQ(Listed(), (QStringList{"1", "2", "3", "4", "6", "7", "8"}));
    EXPECT_EQ(TMainTestAccess::NextFreeLotNumber(*main), 5);
    // A lot loaded and stored again: the cursor holds that row alone.
    TMainTestAccess::LoadLot(*main, 6);
    EXPECT_EQ(S(Control<QLineEdit>(*forms->NewBolla, "Numero")->text()), "E");
    EXPECT_EQ(lots.RecordCount(), 1);
    forms->NewBolla->RecalcLot();
    // Stores the loaded lot 6 under the new number 9, so row 9 must get its code E.
    EXPECT_TRUE(TMainTestAccess::SaveLot(*main, 9));
    EXPECT_EQ(lots.RecordCount(), 1);
    EXPECT_EQ(S(Producer(QStringLiteral("SELECT codice_bolla FROM bolle WHERE num_bolla = 9"))), "E");
    EXPECT_EQ(TMainTestAccess::NextFreeLotNumber(*main), 5);
    // Programs named by lots, in either form of the number, found over every row.
    bool failed = true;
    // failed starts as true, so the check after the calls proves that they set it to false.
    // Program 7 is stored as '07' and 3 as '03' and ' 3'; no lot has 4.
    EXPECT_TRUE(TMainTestAccess::ProgramUsedByLots(*main, 7, &failed));
    EXPECT_TRUE(TMainTestAccess::ProgramUsedByLots(*main, 3, &failed));
    EXPECT_FALSE(TMainTestAccess::ProgramUsedByLots(*main, 4, &failed));
    EXPECT_FALSE(failed);
    // A producer named by a lot in other letter case is in use.
    QSqlQuery update(Db());
    // Changes the row behind the console's back. P3 was unused until now, so the refusal below can
    // only come from lot 8 and from a comparison that ignores letter case.
    ASSERT_TRUE(update.exec(QStringLiteral("UPDATE bolle SET cod_prod = 'p3' WHERE num_bolla = 8")));
    TMainTestAccess::FillProducerList(*main);
    SetModalHandler([this](QDialog&) {
        Control<ListBox>(*forms->ListaProgrammi, QStringLiteral("ListaBox"))->setCurrentRow(2);  // P3
        return int(QDialog::Accepted);
    });
    main->Item(QStringLiteral("cancella3"))->trigger();
    SetModalHandler({});
    EXPECT_EQ(
        messages.Texts(MessageKind::Error),
        (std::vector<QString>{QStringLiteral("Il produttore è usato da alcune bolle; non è possibile cancellarlo!")}));
    EXPECT_EQ(Producers(), 4);
    EXPECT_LE(lots.RecordCount(), 1);
}

}  // namespace
