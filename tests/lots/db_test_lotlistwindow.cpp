// The lot commands on a long lot list, which the list window fills over several turns of the event
// loop: the lot picked, early or late, is the one the commands edit and delete.
#include "FormControl.h"
#include "MySqlLotsFixture.h"
#include "TMainTestAccess.h"
#include "lots/LotListFill.h"
#include "lots/TListaBolle.h"
#include "lots/TNewBolla.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/ModalForm.h"
#include "platform/MySqlConnection.h"
#include "storage/ArchiveTables.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}

// Three full slices and a remainder: the first slice alone cannot fill the list, so the window is
// still filling when it opens.
constexpr int kLots = 3 * LotListFill::SliceRows + 3;

class LotListWindow : public MySqlLotsFixture {
protected:
    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE is needed because a failed ASSERT inside the base SetUp returns
        // from that function only.
        ASSERT_NO_FATAL_FAILURE(MySqlLotsFixture::SetUp());
        // Lots 2, 4, 6, ... of program 3.
        ASSERT_EQ(
            S(TestDb::Exec(
                QStringLiteral(
                    "INSERT INTO bolle (num_bolla, codice_bolla, data_bolla, cod_program, cod_prod, note) "
                    "SELECT 2 * seq, CONCAT('L', 2 * seq), '2026-02-01 10:00:00', '03', 'P1', '' FROM seq_1_to_%1")
                    .arg(kLots))),
            "");
        // The rows go in first, so the console starts on a table that is already long.
        Start();
        ASSERT_TRUE(main->Settings().LotsInMySQL);
        // Drops what start-up reported, so the tests count only the messages of their own command.
        messages.Clear();
    }
    TListaBolle& List() { return *forms->ListaBolle; }
    LotListFill& Fill() { return LotListFill::Of(*Control<ListBox>(List(), "ListaBox")); }
    // Turns the event loop until the fill ends. The limit of 10000 turns makes a fill that never
    // ends a failed test instead of a hang.
    void RunToEnd()
    {
        for (int turn = 0; turn < 10000 && Fill().Running(); ++turn)
            QCoreApplication::processEvents();
        ASSERT_FALSE(Fill().Running());
    }
};

TEST_F(LotListWindow, EditOfALotPickedAtTheEndOfALongList)
{
    QString caption;
    QString code;
    int shownRows = -1;
    // The same handler serves both dialogs of the command: first the list, then the lot form, told
    // apart by address.
    SetModalHandler([&](QDialog& form) {
        if (&form == &List()) {
            // The window opens with the first rows; the others follow while it is shown.
            shownRows = Control<ListBox>(List(), "ListaBox")->count();
            EXPECT_TRUE(Fill().Running());
            EXPECT_EQ(Control<ListBox>(List(), "ListaBox")->currentRow(), -1);
            RunToEnd();
            EXPECT_EQ(Control<ListBox>(List(), "ListaBox")->count(), kLots);
            EXPECT_EQ(S(Control<QLineEdit>(List(), "NumMax")->text()), std::to_string(kLots));
            EXPECT_EQ(Control<ListBox>(List(), "ListaBox")->currentRow(), -1);
            // Row r shows lot 2 * (r + 1), so row kLots - 2, the last but one, is lot 2 * (kLots -
            // 1).
            Control<ListBox>(List(), "ListaBox")->setCurrentRow(kLots - 2);
            return int(QDialog::Accepted);
        }
        caption = form.windowTitle();
        code = Control<QLineEdit>(*forms->NewBolla, "Numero")->text();
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("Modifica2"))->trigger();
    // shownRows started at -1, so this also proves that the list window was shown.
    EXPECT_EQ(shownRows, LotListFill::SliceRows);
    EXPECT_EQ(S(caption), "Modifica Bolla N:" + std::to_string(2 * (kLots - 1)));
    EXPECT_EQ(S(code), "L" + std::to_string(2 * (kLots - 1)));
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
    EXPECT_EQ(messages.Count(MessageKind::Information), 0);
}

TEST_F(LotListWindow, DeleteOfALotPickedBeforeTheListIsFull)
{
    SetModalHandler([&](QDialog& form) {
        EXPECT_EQ(&form, &List());
        EXPECT_TRUE(Fill().Running());
        // The handler never turns the event loop, so the window is accepted with the fill
        // unfinished.
        Control<ListBox>(List(), "ListaBox")->setCurrentRow(10);
        return int(QDialog::Accepted);
    });
    // The answer has to be queued first, since the question comes up inside Cancella2Click.
    messages.AnswerNext(true);
    TMainTestAccess::Cancella2Click(*main);
    // Lot 22 is row 10; the question named it, and only it is gone.
    ASSERT_EQ(messages.Count(MessageKind::Confirmation), 1);
    EXPECT_TRUE(messages.Texts(MessageKind::Confirmation)[0].startsWith(QStringLiteral("Cancellare la bolla N: 22 ?")));
    EXPECT_EQ(S(LotValue(Db(), 22, QStringLiteral("codice_bolla"))), "<none>");
    // The neighbouring rows, lots 20 and 24, would show a pick that is off by one row.
    EXPECT_EQ(S(LotValue(Db(), 20, QStringLiteral("codice_bolla"))), "L20");
    EXPECT_EQ(S(LotValue(Db(), 24, QStringLiteral("codice_bolla"))), "L24");
    EXPECT_EQ(LotRows(Db()), kLots - 1);
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

}  // namespace
