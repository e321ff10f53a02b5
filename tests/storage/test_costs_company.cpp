/*
 * Checks the cost file and the company header file byte by byte, both being fixed-width text
 * without separators. Costs are three pairs of persons and hourly lire, 2 + 6 characters each, so
 * 24 bytes; the header is four lines of 24, so 96 bytes. The two differ when their file is
 * missing: loading the costs gives defaults and creates nothing, while loading the header writes
 * its defaults to disk. Put and File of the fixture act on the header file, and the cost file is
 * reached through dir.
 */
#include "storage/CompanyHeaderFile.h"
#include "storage/CostFile.h"

#include "StorageFixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString kCosts = QStringLiteral("c31.cst");
const QString kCompany = QStringLiteral("qz8_l6.az");

class CostsCompany : public StorageTest {
protected:
    CostsCompany() : StorageTest(kCompany) {}
    TCostRecord& Costs() { return S().Costs; }
    // The tests use entries 1 to 4, the four lines that the file holds.
    std::array<QString, 5>& Lines() { return S().Company.CompanyLines; }
    void SetCosts(const QStringList& texts)  // persons 1, lire 1, persons 2, ...
    {
        // For k = 3 the texts at 4 and 5 are taken, so the list must have six entries.
        for (int k = 1; k <= 3; ++k) {
            Costs().CostPersons[size_t(k)] = texts[2 * (k - 1)];
            Costs().CostLireHour[size_t(k)] = texts[2 * (k - 1) + 1];
        }
    }
    QStringList CostTexts()
    {
        QStringList texts;
        for (int k = 1; k <= 3; ++k)
            texts << Costs().CostPersons[size_t(k)] << Costs().CostLireHour[size_t(k)];
        return texts;
    }
};

TEST_F(CostsCompany, MissingCostFileGivesTheDefaultsAndCreatesNothing)
{
    EXPECT_TRUE(LoadCostSettings());
    EXPECT_EQ(CostTexts(), (QStringList{"00", "000000", "00", "000000", "00", "000000"}));
    EXPECT_FALSE(dir.Exists(kCosts));
    EXPECT_TRUE(messages.Entries().empty());
}

// Fields are split by position and keep their blanks. From "12345" the first two characters are
// the persons and "345" is filled to six; fields beyond the end read as blanks, not as the zeros
// of a missing file.
TEST_F(CostsCompany, CostFileIsReadAsStored)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList texts;
    } cases[] = {
        {"24 bytes", " 3 15000 1  9000 0     0", {" 3", " 15000", " 1", "  9000", " 0", "     0"}},
        {"shorter", "12345", {"12", "345   ", "  ", "      ", "  ", "      "}},
        {"longer", " 3 15000 1  9000 0     0tail", {" 3", " 15000", " 1", "  9000", " 0", "     0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dir.Write(kCosts, c.bytes));
        EXPECT_TRUE(LoadCostSettings());
        EXPECT_EQ(CostTexts(), c.texts);
    }
}

TEST_F(CostsCompany, CostSaveWritesTheStartOfAnExistingFile)
{
    ASSERT_TRUE(dir.Write(kCosts, QByteArray(24, 'x') + "tail"));
    SetCosts({"3", "15000", "12", "123456", "", ""});
    ASSERT_TRUE(SaveCostSettings());
    // Numbers are set to the right of their fields, and the two empty texts become eight blanks.
    // The tail after byte 24 must survive.
    EXPECT_EQ(dir.Read(kCosts), " 3 1500012123456        tail");

    // Texts longer than their fields keep the layout.
    SetCosts({"  3", "1234567", "123", "   9000", "0", "0"});
    ASSERT_TRUE(SaveCostSettings());
    // Leading blanks go before the cut: "   9000" is stored as "  9000", not as "   900". Digits
    // that are too many are lost at the right, so "1234567" becomes "123456".
    EXPECT_EQ(dir.Read(kCosts), " 312345612  9000 0     0tail");
    ASSERT_TRUE(LoadCostSettings());
    EXPECT_EQ(CostTexts(), (QStringList{" 3", "123456", "12", "  9000", " 0", "     0"}));
    EXPECT_TRUE(messages.Entries().empty());
}

// Saving needs an existing cost file and does not create one.
TEST_F(CostsCompany, CostSaveFailsWithoutAFile)
{
    SetCosts({"3", "15000", "1", "1", "1", "1"});
    EXPECT_FALSE(SaveCostSettings());
    EXPECT_FALSE(dir.Exists(kCosts));
    EXPECT_EQ(int(errors.size()), 1);

    // A folder with the file's name exists but cannot be read as a file, so this is a failure and
    // not the missing-file case; the costs set above must stay.
    ASSERT_TRUE(QDir(dir.Path()).mkdir(kCosts));
    EXPECT_FALSE(LoadCostSettings());
    EXPECT_EQ(CostTexts()[0], QStringLiteral("3"));
    EXPECT_EQ(int(errors.size()), 2);
}

TEST_F(CostsCompany, MissingCompanyFileGetsTheDefaultLines)
{
    ASSERT_TRUE(LoadCompanyHeader());
    EXPECT_EQ(Lines()[1], QStringLiteral("  Ditta                 "));
    EXPECT_EQ(Lines()[2], QStringLiteral("  Indirizzo             "));
    EXPECT_EQ(Lines()[3], QStringLiteral(" cap   citta            "));
    EXPECT_EQ(Lines()[4], QStringLiteral(" telefono               "));
    const QByteArray file = File();
    EXPECT_EQ(file.size(), 96);
    EXPECT_EQ(file, Golden("company_default.az"));
    EXPECT_TRUE(messages.Entries().empty());
}

// A null line is written as 24 blanks, and bytes after the 96th are kept.
TEST_F(CostsCompany, CompanyLinesAreCutOrFilledToTwentyFour)
{
    Put(QByteArray(96, 'x') + "beyond");
    Lines()[1] = QStringLiteral("Società Ortofrutticola del Sud");  // 30 characters
    Lines()[2] = QStringLiteral("Corso");
    Lines()[3] = QString();
    Lines()[4] = QStringLiteral("tel. 0123 456789");
    ASSERT_TRUE(SaveCompanyHeader());
    EXPECT_EQ(File(), QByteArray("Societ\xe0 Ortofrutticola d") + QByteArray("Corso").leftJustified(24) +
                          QByteArray(24, ' ') + QByteArray("tel. 0123 456789").leftJustified(24) + "beyond");
    EXPECT_EQ(Lines()[1].size(), 30);  // the line in memory stays whole

    ASSERT_TRUE(LoadCompanyHeader());
    EXPECT_EQ(Lines()[1], QStringLiteral("Società Ortofrutticola d"));
    EXPECT_EQ(Lines()[2], QStringLiteral("Corso").leftJustified(24));
}

TEST_F(CostsCompany, ShortCompanyFileReadsBlanksBeyondItsEnd)
{
    Put(QByteArray("Ditta Rossi S.r.l.      Via Roma"));
    ASSERT_TRUE(LoadCompanyHeader());
    EXPECT_EQ(Lines()[1], QStringLiteral("Ditta Rossi S.r.l.      "));
    EXPECT_EQ(Lines()[2], QStringLiteral("Via Roma").leftJustified(24));
    EXPECT_EQ(Lines()[3], QString(24, QLatin1Char(' ')));
    EXPECT_EQ(Lines()[4], QString(24, QLatin1Char(' ')));
    EXPECT_EQ(File().size(), 32);  // loading writes nothing
}

TEST_F(CostsCompany, CompanyFileThatCannotBeWrittenIsReported)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("plain"), "x"));
    // No folder can exist below a regular file, so the default header cannot be written there.
    S().DataDir = dir.File(QStringLiteral("plain/sub"));
    EXPECT_FALSE(LoadCompanyHeader());
    EXPECT_EQ(Lines()[1], QStringLiteral("  Ditta                 "));  // the defaults are in use all the same
    EXPECT_EQ(int(errors.size()), 1);

    S().DataDir = dir.Path();
    ASSERT_TRUE(QDir(dir.Path()).mkdir(kCompany));
    EXPECT_FALSE(SaveCompanyHeader());
    EXPECT_FALSE(LoadCompanyHeader());
    // One reason from the first load, then one each from the save and the load on the folder.
    EXPECT_EQ(int(errors.size()), 3);
}

}  // namespace
