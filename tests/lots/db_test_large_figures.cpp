// Figures of nine digits and more, and beyond 32 bits, through every road of a lot with the lots in
// the throwaway MariaDB: the end of lot from the unit's counters with a weight multiplier, the edit
// of a stored lot saved unchanged, and the printed report, in grams and in kilograms. None is cut.
#include "FormControl.h"
#include "MySqlLotsFixture.h"
#include "PdfText.h"
#include "TMainTestAccess.h"
#include "lots/TListaBolle.h"
#include "lots/TNewBolla.h"
#include "platform/ListBox.h"
#include "platform/ModalForm.h"

#include <QLineEdit>

namespace {

using PdfText::Has;

std::string S(const QString& s)
{
    return s.toStdString();
}

class LargeFigures : public MySqlLotsFixture {
protected:
    QString Grams(int lot, const char* column)
    {
        return Value(lot, QStringLiteral("CAST(CAST(%1 AS DECIMAL(20,0)) AS CHAR)").arg(QString::fromLatin1(column)));
    }
    // Picks lot n in the lot list and answers the lot form with "Salva", changing nothing.
    void AnswerListAndForm(int n)
    {
        SetModalHandler([this, n](QDialog& form) {
            if (&form == forms->ListaBolle.get()) {
                const TLotList& l = TMainTestAccess::State(*main).Lots;
                Control<ListBox>(*forms->ListaBolle, "ListaBox")
                    ->setCurrentRow(int(l.LotNumbers.mid(1, l.LotCount).indexOf(QString::number(n))));
                return int(QDialog::Accepted);
            }
            return int(form.objectName() == QLatin1String("NewBolla") ? QDialog::Accepted : QDialog::Rejected);
        });
    }

    TempDir out;
    QString pdf = out.File(QStringLiteral("printed.pdf"));
    PdfText::PrintTo printTo{pdf};
};

TEST_F(LargeFigures, EveryRoadCarriesTheWholeFigure)
{
    const struct {
        const char* road;
        bool inGrams;
        long counter;         // the unit's counter of grade 1, with a multiplier of 10; 0: a stored row
        qint64 grams;         // the figure of grade 1 (and of the bench rejects of a stored row)
        const char* printed;  // as the report prints it
    } cases[] = {
        {"end of lot, grams", true, 12345678, 123456780, "123456780 gr"},
        {"end of lot, kilograms", false, 12345678, 123456780, "123456.780 kg"},
        {"end of lot, the largest counter", true, 99999999, 999999990, "999999990 gr"},
        {"edit saved unchanged, grams", true, 0, 123456789, "123456789 gr"},
        {"edit saved unchanged, kilograms beyond 2,147,484 kg", false, 0, 3000000000LL, "3000000.0 kg"},
        {"edit saved unchanged, grams beyond 32 bits", true, 0, 98765432100LL, "98765432100 gr"},
    };
    // The stored rows, after the lots that the ends of lot store as 1 to 3.
    int lot = 0;
    for (const auto& c : cases) {
        ++lot;
        if (c.counter == 0) {
            ASSERT_EQ(S(TestDb::Exec(QStringLiteral("INSERT INTO bolle (num_bolla, codice_bolla, data_bolla, "
                                                    "cod_program, cod_prod, totcal1, totcalscarto, totcalselez1, "
                                                    "totale, totpartita) VALUES (%1, 'G', NOW(), '03', 'P1', %2, %2, "
                                                    "0, %2, 0)")
                                         .arg(lot)
                                         .arg(c.grams))),
                      "");
        }
    }
    PrepareFolder(MySqlLotsIni() + "[custom]\r\nxmoltiply=10\r\n");
    Start();
    lot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        ++lot;
        const QString figure = QString::number(c.grams);
        TMainTestAccess::State(*main).Machine.TotalsInGrams = c.inGrams ? 1 : 0;
        forms->NewBolla->SetUnitLabels(c.inGrams);
        messages.Clear();
        QFile::remove(pdf);

        if (c.counter > 0) {
            TMainTestAccess::State(*main).Machine.PrintLotAtEnd = 1;
            Working(kProgram, {});
            sim.AddTotals({c.counter});
            EndOfLot();
            EXPECT_EQ(sim.Totals()[0], 0);  // stored, then zeroed
        } else {
            AnswerListAndForm(lot);
            main->Item(QStringLiteral("Modifica2"))->trigger();
            EXPECT_EQ(S(Grams(lot, "totcalscarto")), S(figure));
            AnswerListAndForm(lot);
            main->Item(QStringLiteral("Stampa2"))->trigger();
        }
        EXPECT_TRUE(messages.Texts(MessageKind::Error).empty()) << S(messages.Texts(MessageKind::Error).front());
        EXPECT_EQ(S(Grams(lot, "totcal1")), S(figure));
        EXPECT_EQ(S(Grams(lot, "totale")), S(figure));
        const QStringList lines = PdfText::Lines(pdf);
        EXPECT_TRUE(Has(lines, QString::fromLatin1(c.printed))) << S(lines.join(QLatin1Char('\n')));
    }
}

}  // namespace
