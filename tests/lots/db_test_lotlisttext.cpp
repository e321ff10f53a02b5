// The lot list read from the table bolle as the server's texts: every value as the table cursor gives
// it (nulls, quotes, letters outside ASCII in a latin1 table, dates at midnight, out of the ordinary
// dates), the rows the list shows and filters, and the errors of the read.
#include "BolleListFixture.h"
#include "lots/LotListFill.h"

#include <gtest/gtest.h>

namespace {

class LotListText : public BolleListFixture {
protected:
    void InsertRows() override
    {
        // The zero date and a year of three digits need a session that lets them in.
        Sql(QStringLiteral("SET SESSION sql_mode = ''"));
        QSqlQuery q(conn->Database());
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO bolle (num_bolla, codice_bolla, data_bolla, cod_program, "
                                             "cod_prod, note) VALUES (?, ?, ?, ?, ?, ?)")));
        for (const Row& r : Rows()) {
            q.addBindValue(r.number);
            for (const char* text : {r.code, r.date, r.program, r.producer, r.note})
                q.addBindValue(text ? QVariant(QString::fromUtf8(text)) : QVariant(QMetaType::fromType<QString>()));
            ASSERT_TRUE(q.exec()) << r.number << " " << S(q.lastError().text());
        }
    }

    struct Row {
        int number;
        const char* code;
        const char* date;
        const char* program;
        const char* producer;
        const char* note;
        const char* line;  // as the whole list shows it
    };
    static const std::vector<Row>& Rows()
    {
        static const std::vector<Row> rows = {
            {1, "L1", "2026-03-05 10:20:30", "05", "P1", "nota",
             "<   1> 05/03/2026 10:20:30 (05) PERE (L1) (P1) P1 [nota]"},
            {2, nullptr, nullptr, nullptr, nullptr, nullptr, "<   2>  ()  () ()  []"},
            {3, "O'R", "2026-01-01 00:00:00", " 7", "d'An", "50% 'x'; DROP TABLE bolle; --",
             "<   3> 01/01/2026 ( 7) MELE (O'R) (d'An) d'An [50% 'x'; DROP TABLE bolle; --]"},
            {14, "Città", "2026-12-31 23:59:59", "5", "Müß", "perché ñ Ç £",
             "<  14> 31/12/2026 23:59:59 (5) PERE (Città) (Müß) Müß [perché ñ Ç £]"},
            {15, "", "2026-03-29 02:30:00", "", "", "", "<  15> 29/03/2026 02:30:00 ()  () ()  []"},
            {12345, "Z", "0999-05-06 07:08:09", "9", "P1", "\\n \"q\"", nullptr},
            {12346, "Z0", "0000-00-00 00:00:00", "05", "P1", "", nullptr},
        };
        return rows;
    }
};

const QStringList kFields = {QStringLiteral("num_bolla"),   QStringLiteral("data_bolla"),
                             QStringLiteral("cod_program"), QStringLiteral("codice_bolla"),
                             QStringLiteral("cod_prod"),    QStringLiteral("note")};

TEST_F(LotListText, TextsAreTheValuesOfTheTableCursor)
{
    QStringList texts;
    ASSERT_TRUE(lots->ReadKeyRangeTexts(kFields, std::nullopt, 100, &texts)) << S(lots->LastError());
    const int rows = int(Rows().size());
    ASSERT_EQ(texts.size(), rows * kFields.size());
    ASSERT_TRUE(lots->First());
    for (int r = 0; r < rows; ++r, lots->Next())
        for (int f = 0; f < kFields.size(); ++f) {
            const QString& got = texts[r * kFields.size() + f];
            const QVariant want = lots->FieldByName(kFields[f]).Value();
            const std::string where = std::to_string(r) + " " + S(kFields[f]);
            const bool zeroDate = f == 1 && Rows()[r].date && std::string(Rows()[r].date) == "0000-00-00 00:00:00";
            if (zeroDate) {
                // The cursor holds no date-time for it; the text is the server's.
                EXPECT_TRUE(want.isNull()) << where;
                EXPECT_EQ(S(got), "0000-00-00 00:00:00");
            } else if (want.isNull()) {
                EXPECT_TRUE(got.isNull()) << where << " " << S(got);
            } else if (want.typeId() == QMetaType::QDateTime) {
                const QDateTime when = want.toDateTime();
                EXPECT_EQ(S(got), S(when.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                                    when.time().toString(QStringLiteral("hh:mm:ss"))))
                    << where;
            } else {
                EXPECT_FALSE(got.isNull()) << where;
                EXPECT_EQ(S(got), S(want.toString())) << where;
            }
        }
    // The text the server stores, bytes outside ASCII included, and the nulls apart from the empty texts.
    EXPECT_EQ(S(texts[3 * kFields.size() + 5]), "perché ñ Ç £");
    EXPECT_EQ(S(texts[3 * kFields.size() + 4]), "Müß");
    EXPECT_TRUE(texts[1 * kFields.size() + 5].isNull());
    EXPECT_FALSE(texts[4 * kFields.size() + 5].isNull());
    EXPECT_TRUE(texts[4 * kFields.size() + 5].isEmpty());

    // After a key and up to a limit.
    ASSERT_TRUE(lots->ReadKeyRangeTexts({QStringLiteral("note"), QStringLiteral("num_bolla")}, 3, 2, &texts));
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("perché ñ Ç £"), QStringLiteral("14"), QString(), QStringLiteral("15")}));
    ASSERT_TRUE(lots->ReadKeyRangeTexts({QStringLiteral("num_bolla")}, 12346, 10, &texts));
    EXPECT_TRUE(texts.isEmpty());
}

TEST_F(LotListText, ListShowsAndFiltersTheRowsAsTheyAreStored)
{
    FillLotListFromTable(*lots, programs, lotList, list, count);
    const int rows = int(Rows().size());
    ASSERT_EQ(list.count(), rows);
    ASSERT_EQ(lotList.LotCount, rows);
    for (int r = 0; r < rows; ++r) {
        if (Rows()[r].line) {
            EXPECT_EQ(S(list.text(r)), Rows()[r].line) << r;
        }
        EXPECT_EQ(S(lotList.LotNumbers[r + 1]), std::to_string(Rows()[r].number)) << r;
    }
    // The dates the fast text does not cover read as the table cursor's field gives them as text.
    ASSERT_TRUE(lots->Locate(QStringLiteral("num_bolla"), 12345));
    EXPECT_EQ(S(list.text(5)), S(QStringLiteral("<12345> %1 (9)  (Z) (P1) P1 [\\n \"q\"]")
                                     .arg(lots->FieldByName(QStringLiteral("data_bolla")).AsString())));
    ASSERT_TRUE(lots->Locate(QStringLiteral("num_bolla"), 12346));
    EXPECT_EQ(S(list.text(6)), S(QStringLiteral("<12346> %1 (05) PERE (Z0) (P1) P1 []")
                                     .arg(lots->FieldByName(QStringLiteral("data_bolla")).AsString())));
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);

    struct Case {
        const char* producer;
        const char* program;
        const char* from;
        const char* to;
        std::vector<int> listed;
    };
    const std::vector<Case> cases = {
        {"Müß", "", "2000-01-01 00:00:00", "2100-01-01 00:00:00", {14}},
        {"d'An", "", "2000-01-01 00:00:00", "2100-01-01 00:00:00", {3}},
        {"", "5", "2000-01-01 00:00:00", "2100-01-01 00:00:00", {1, 14}},
        {"P1", "", "2026-03-05 10:20:29", "2026-03-05 10:20:31", {1}},
        {"", "", "2025-12-31 23:59:59", "2026-01-01 00:00:01", {3}},
        {"", "", "2026-03-29 02:29:59", "2026-03-29 02:30:01", {15}},
        {"P1'--", "", "2000-01-01 00:00:00", "2100-01-01 00:00:00", {}},
    };
    for (const Case& c : cases) {
        const auto at = [](const char* text) {
            return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        };
        TLotList filtered;
        LotListFill::Of(list).Start(
            [this] { return lots.get(); }, programs, filtered, count,
            LotListFilter{QString::fromUtf8(c.producer), QString::fromUtf8(c.program), at(c.from), at(c.to)});
        LotListFill::Of(list).Finish();
        std::vector<int> listed;
        for (int k = 1; k <= filtered.LotCount; ++k)
            listed.push_back(filtered.LotNumbers[k].toInt());
        EXPECT_EQ(listed, c.listed) << c.producer << " " << c.program << " " << c.from;
        EXPECT_EQ(list.count(), int(c.listed.size()));
        // Every row read keeps its line, listed or not.
        EXPECT_EQ(S(filtered.LotLines[3]),
                  "   3 01/01/2026 ( 7) MELE (O'R) (d'An) d'An [50% 'x'; DROP TABLE bolle; --]");
    }
    // Nothing a filter or a row holds changed the table.
    ASSERT_TRUE(lots->Refresh());
    EXPECT_EQ(lots->RecordCount(), rows);
}

TEST_F(LotListText, ReadErrorsAreTold)
{
    QStringList texts;
    EXPECT_FALSE(lots->ReadKeyRangeTexts({QStringLiteral("nope")}, std::nullopt, 2, &texts));
    EXPECT_EQ(S(lots->LastError()), "bolle: campo 'nope' non trovato");
    EXPECT_FALSE(lots->ReadKeyRangeTexts({QStringLiteral("totpartita")}, std::nullopt, 2, &texts));
    EXPECT_FALSE(lots->LastError().isEmpty());

    // The session dropped by the server: a new one is opened and the read goes through, as every
    // other statement of the table does.
    QSqlQuery kill(conn->Database());
    kill.exec(QStringLiteral("KILL CONNECTION_ID()"));
    EXPECT_TRUE(lots->ReadKeyRangeTexts(kFields, std::nullopt, 2, &texts)) << S(lots->LastError());
    EXPECT_EQ(texts.size(), 2 * kFields.size());

    // A read that fails is told once and ends the fill with nothing listed.
    LotListFill::Of(list).Start([this] { return lots.get(); }, programs, lotList, count, std::nullopt);
    LotListFill::Of(list).Finish();
    list.clear();
    TestDb::DropTable(QStringLiteral("bolle"));
    LotListFill::Of(list).Start([this] { return lots.get(); }, programs, lotList, count, std::nullopt);
    EXPECT_FALSE(LotListFill::Of(list).Running());
    EXPECT_EQ(messages.Count(MessageKind::Error), 1);
    EXPECT_EQ(list.count(), 0);

    lots->Close();
    EXPECT_FALSE(lots->ReadKeyRangeTexts(kFields, std::nullopt, 2, &texts));
    EXPECT_EQ(S(lots->LastError()), "Archivio non disponibile: il database MySQL non è collegato.");
}

}  // namespace
