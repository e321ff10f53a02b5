/*
 * Saves, loads, numbers and lists programs through the MySQL table, and checks what the console
 * shows and keeps against what the rows hold. Each test calls StartWith first, which rebuilds the
 * tables, writes the configuration and starts the console, so no row carries over from an earlier
 * test. From there TMainTestAccess moves a program between the editor, the current-program record
 * and the table. EditorTexts and RecordTexts flatten the first two into lists of the same order,
 * so a whole program is compared at once.
 */
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "ProgramEditorControls.h"
#include "TMainTestAccess.h"
#include "TestDb.h"
#include "lots/TListaBolle.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/MySqlConnection.h"
#include "programs/ProgramTexts.h"
#include "programs/TListaProgrammi.h"
#include "programs/TNewProgram.h"
#include "storage/ArchiveTables.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}

// Needs a MySQL server that answers: without one StartWith fails the test, it does not skip it.
class ProgramTableTest : public ConsoleFixture {
protected:
    // Fresh tables holding the given statements' rows, then the console started on them.
    void StartWith(const QStringList& inserts)
    {
        ASSERT_TRUE(TestDb::Available());
        for (const char* t : {"bolle", "programmi", "produttori"})
            TestDb::DropTable(QString::fromLatin1(t));
        // The tables are made over a connection of the test's own, because the rows must be in
        // place before the console opens them.
        auto c = TestDb::Connection();
        ASSERT_TRUE(c->Connect() && CreateArchiveTables(*c)) << S(c->LastError());
        // Exec gives back the error text, so an empty string means the statement went through.
        for (const QString& sql : inserts)
            ASSERT_EQ(S(TestDb::Exec(sql)), "") << S(sql);
        const QByteArray ini = "[mysql]\r\nenabled=1\r\nenabledprg=1\r\nenabledprd=1\r\nuser=" +
                               TestDb::User().toLatin1() + "\r\npassw=" + TestDb::Password().toLatin1() + "\r\n";
        // Must come before Start, which brings the console up on this configuration.
        ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), ini));
        Start();
        // Guards the tests below: they mean something only if the programs really come from the
        // open table.
        ASSERT_TRUE(main->Settings().ProgramsInMySQL);
        ASSERT_TRUE(main->Archives().tableprog && main->Archives().tableprog->Active());
    }
    TNewProgram& Editor() { return *forms->NewProgram; }
    // Every text of the editor that the store carries.
    QStringList EditorTexts()
    {
        TNewProgram& e = Editor();
        // The order is the program name, then 22 texts a grade: name, two bounds, 16 exits,
        // weight, count and type. That makes 1 + 15 * 22 = 331 texts, and slot s of grade 1 is at
        // index 3 + s.
        QStringList t{NameEdit(e)->text()};
        for (int g = 1; g <= 15; ++g) {
            const size_t i = size_t(g);
            t << GradeNameEdit(e, i)->text() << MinEdit(e, i)->text() << MaxEdit(e, i)->text();
            for (int s = 1; s <= 16; ++s)
                t << ExitEdit(e, i, s)->text();
            t << PackWeightEdit(e, i)->text() << PackCountEdit(e, i)->text() << PackTypeCombo(e, i)->currentText();
        }
        return t;
    }
    // The same texts as the editor would show them for the current-program record.
    QStringList RecordTexts()
    {
        const TProgramTexts e = ProgramTexts(TMainTestAccess::State(*main).Program, main->Settings().WeightMultiplier);
        // Must keep the order of EditorTexts, or the comparisons between the two lists lose their
        // meaning.
        QStringList t{e.Name};
        for (size_t i = 1; i <= 15; ++i) {
            t << e.GradeNames[i] << e.MinBounds[i] << e.MaxBounds[i];
            for (size_t s = 1; s <= 16; ++s)
                t << e.Exits[i][s];
            t << e.PackWeights[i] << e.PackCounts[i] << e.PackTypes[i];
        }
        return t;
    }
    TProgramRecord Sample()
    {
        TProgramRecord p;
        p.ProgramName = QStringLiteral("PESCHE GIALLE");
        // Sixteen bounds for fifteen grades: 100, 120 and so on up to 400.
        for (int i = 0; i <= 15; ++i)
            p.GradeWeights[size_t(i)] = 100 + 20 * i;
        const char* types[] = {"Peso", "Numero", "Alternato"};
        for (int g = 1; g <= 15; ++g) {
            const size_t i = size_t(g);
            p.GradeNames[i] = QStringLiteral("CAL%1").arg(g);
            // Fills every fifth slot, shifted by the grade: grade 1 gets "04", "09" and "14",
            // grade 4 gets "01", "06", "11" and "16". The other slots stay empty, so both kinds go
            // through the table.
            for (int s = 1; s <= 16; ++s)
                p.GradeExits[i][size_t(s)] = (s + g) % 5 == 0 ? QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'))
                                                              : QString();
            p.PackWeights[i] = QStringLiteral("005000");
            p.PackCounts[i] = QStringLiteral("0000%1").arg(10 + g);
            // Grade 1 gets "Numero", grade 2 "Alternato", grade 3 "Peso", and so on round to
            // "Peso" for grade 15.
            p.PackTypes[i] = QString::fromLatin1(types[g % 3]);
        }
        return p;
    }
};

TEST_F(ProgramTableTest, ProgramThroughTheTableAndBackIsTheSame)
{
    StartWith({});
    // The hidden packaging of grades 13 to 15 is the record's: the editor is filled from it.
    TMainTestAccess::State(*main).Program = Sample();
    TMainTestAccess::ClearProgramEditor(*main);
    Editor().ShowRecord(Sample(), 0);
    const QStringList before = EditorTexts();
    ASSERT_TRUE(TMainTestAccess::SaveProgram(*main, 3))
        << S(messages.Entries().empty() ? QString() : messages.Entries()[0].text);

    Dataset& t = *main->Archives().tableprog;
    ASSERT_EQ(t.RecordCount(), 1);
    t.First();
    EXPECT_EQ(t.FieldByName(QStringLiteral("num_prog")).AsInteger(), 3);
    EXPECT_EQ(S(t.FieldByName(QStringLiteral("cod_prog")).AsString()), "3");
    EXPECT_EQ(t.FieldByName(QStringLiteral("peso_conf1")).AsFloat(), 5000.0);
    // The type is stored as its initial: 1 % 3 picks "Numero" for grade 1, 15 % 3 picks "Peso" for
    // grade 15.
    EXPECT_EQ(S(t.FieldByName(QStringLiteral("type_conf1")).AsString()), "N");
    EXPECT_EQ(S(t.FieldByName(QStringLiteral("type_conf15")).AsString()), "P");
    // All 16 slots are written, the empty ones too: 16 * 2 digits and 15 commas make 47
    // characters.
    EXPECT_EQ(t.FieldByName(QStringLiteral("uscite1")).AsString().size(), 47);

    // Editor and record are both emptied, so that what is compared next can only come from the
    // table.
    Editor().Clear();
    TMainTestAccess::State(*main).Program = {};
    ASSERT_TRUE(TMainTestAccess::LoadProgram(*main, 3));
    EXPECT_EQ(RecordTexts(), before);
    // The column holds the number 5000; loading pads it back to six digits.
    EXPECT_EQ(S(TMainTestAccess::State(*main).Program.PackWeights[1]), "005000");
    EXPECT_EQ(TMainTestAccess::State(*main).Program.GradeWeights[0], 100);

    // Opened and saved again: the same row.
    TMainTestAccess::FillProgramEditor(*main);
    EXPECT_EQ(EditorTexts(), before);
    ASSERT_TRUE(TMainTestAccess::SaveProgram(*main, 3));
    // Saving under a number already in the table replaces that row and adds no second one.
    EXPECT_EQ(main->Archives().tableprog->RecordCount(), 1);
    EXPECT_FALSE(TMainTestAccess::LoadProgram(*main, 4));
    EXPECT_EQ(RecordTexts(), before);  // the record loaded last
}

TEST_F(ProgramTableTest, HalfBoundsRoundToEvenAndShortExitListsLeaveSlotsEmpty)
{
    StartWith({QStringLiteral("INSERT INTO programmi (num_prog, cod_prog, nome_prog, pesomincal1, pesomaxcal1, uscite1)"
                              " VALUES (8, '8', 'OTTO', 12.5, 1200, '01,02')")});
    ASSERT_TRUE(TMainTestAccess::LoadProgram(*main, 8));
    const TProgramRecord& p = TMainTestAccess::State(*main).Program;
    // 12.5 is halfway between 12 and 13 and goes to the even one.
    EXPECT_EQ(p.GradeWeights[0], 12);
    EXPECT_EQ(p.GradeWeights[1], 1200);
    EXPECT_EQ(S(p.GradeExits[1][1]), "01");
    EXPECT_EQ(S(p.GradeExits[1][2]), "");
    // The last entry of the list goes to the last slot, so with '01,02' the "02" is found in slot
    // 16 and not in slot 2.
    EXPECT_EQ(S(p.GradeExits[1][16]), "02");
    EXPECT_EQ(S(RecordTexts()[3 + 2]), "00");  // grade 1, slot 2 as the editor shows it
}

TEST_F(ProgramTableTest, FirstFreeNumberAndTheListFromTheTable)
{
    StartWith({});
    EXPECT_EQ(TMainTestAccess::NextFreeProgramCode(*main), 1);
    Editor().ShowRecord(Sample(), 0);
    for (int n : {2, 5, 9})
        ASSERT_TRUE(TMainTestAccess::SaveProgram(*main, n));
    EXPECT_EQ(TMainTestAccess::NextFreeProgramCode(*main), 1);
    for (int n : {1, 3})
        ASSERT_TRUE(TMainTestAccess::SaveProgram(*main, n));
    // The lowest gap is taken, not the highest number plus one: with 1, 2, 3, 5 and 9 in use the
    // answer is 4, not 10.
    EXPECT_EQ(TMainTestAccess::NextFreeProgramCode(*main), 4);

    TMainTestAccess::FillProgramList(*main);
    const TProgramList& l = TMainTestAccess::State(*main).Programs;
    // ProgramCount is one more than the programs listed, as the entries start at index 1.
    EXPECT_EQ(l.ProgramCount, 6);
    // Sorted by number, although the rows were saved in the order 2, 5, 9, 1, 3.
    EXPECT_EQ(l.ProgramNumbers.mid(1, 5), (QList<int>{1, 2, 3, 5, 9}));
    EXPECT_EQ(Control<ListBox>(*forms->ListaProgrammi, QStringLiteral("ListaBox"))->count(), 5);
    EXPECT_EQ(S(Control<QLineEdit>(*forms->ListaProgrammi, QStringLiteral("NumMax"))->text()), "   5");
    // The lot list's program filter follows the list order.
    ASSERT_EQ(Control<QComboBox>(*forms->ListaBolle, "ProgList")->count(), 5);
    // The combo box counts from 0 and the list from 1, so item 4 is program entry 5.
    EXPECT_EQ(S(Control<QComboBox>(*forms->ListaBolle, "ProgList")->itemText(4)), S(l.ProgramNames.value(5)));
}

TEST_F(ProgramTableTest, EmptyTableListsNothingButCountsOne)
{
    StartWith({});
    TMainTestAccess::FillProgramList(*main);
    EXPECT_EQ(TMainTestAccess::State(*main).Programs.ProgramCount, 1);
    EXPECT_EQ(S(Control<QLineEdit>(*forms->ListaProgrammi, QStringLiteral("NumMax"))->text()), "   0");
}

TEST_F(ProgramTableTest, UseByLotsFindsEitherFormOfTheNumber)
{
    StartWith({QStringLiteral("INSERT INTO bolle (cod_program) VALUES ('07'), (' 9'), ('42')")});
    struct Case {
        int program;
        bool used;
    };
    // 4 and 2 are digits of the stored '42' and must not count as used: the whole number is
    // compared, not a part of it.
    for (const Case c : {Case{7, true}, Case{9, true}, Case{42, true}, Case{4, false}, Case{2, false}}) {
        // Starts as true so that the check below proves the call has cleared it.
        bool failed = true;
        EXPECT_EQ(TMainTestAccess::ProgramUsedByLots(*main, c.program, &failed), c.used) << c.program;
        EXPECT_FALSE(failed);
    }
}

}  // namespace
