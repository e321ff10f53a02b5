// The texts a record is printed and sent with are those the editor shows once filled from it.
#include "ProgramEditorControls.h"
#include "programs/ProgramTexts.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Compares as std::string, so that a failed expectation prints both texts in readable form.
std::string S(const QString& s)
{
    return s.toStdString();
}

// Fields of every kind the stores can hand over: long, short, blank, signed, not numbers at all.
TProgramRecord OddProgram(int seed)
{
    // The lists differ in length and are stepped through by remainder, so the kinds of text
    // combine differently from grade to grade and from seed to seed.
    const QStringList names = {QString(), QStringLiteral("CAL"), QStringLiteral("ABCDEFGHIJ"), QStringLiteral("A B"),
                               QStringLiteral("SEIXXX")};
    const QList<std::optional<int>> bounds = {std::nullopt, 0, 7, 80, -5, -100, 999, 1000, 12345, 220};
    const QStringList exits = {QString(),
                               QStringLiteral("5"),
                               QStringLiteral(" 5"),
                               QStringLiteral("05"),
                               QStringLiteral("16"),
                               QStringLiteral("123"),
                               QStringLiteral("a5"),
                               QStringLiteral("0 ")};
    const QStringList packs = {QString(),
                               QStringLiteral("12"),
                               QStringLiteral("005000"),
                               QStringLiteral("1234567"),
                               QStringLiteral(" 1 "),
                               QStringLiteral("abc")};
    const QStringList types = {QStringLiteral("Peso"), QStringLiteral("Numero"), QStringLiteral("Alternato"), QString(),
                               QStringLiteral("X")};
    TProgramRecord r;
    // An odd seed gives a name of 100 letters, an even one a short name with the seed in it, such
    // as "PESCHE 4".
    r.ProgramName = seed % 2 ? QString(100, QLatin1Char('N')) : QStringLiteral("PESCHE %1").arg(seed);
    // Index 0 is filled as well, unlike in the arrays below. With seed 3 it holds bounds[3], which
    // is 80, and index 7 wraps round to no value.
    for (int i = 0; i <= 15; ++i)
        r.GradeWeights[size_t(i)] = bounds[(i + seed) % bounds.size()];
    for (int g = 1; g <= 15; ++g) {
        const size_t i = size_t(g);
        r.GradeNames[i] = names[(g + seed) % names.size()];
        // Grade 2 with seed 1 starts at exits[3], "05". Grades 8 gives every slot the same text,
        // as 8 * s leaves no remainder.
        for (int s = 1; s <= 16; ++s)
            r.GradeExits[i][size_t(s)] = exits[(g * s + seed) % exits.size()];
        r.PackWeights[i] = packs[(g + seed) % packs.size()];
        // The other offset usually gives a grade different weight and count texts, so an exchange
        // of the two fields shows up: grade 1 with seed 1 has weight "005000" and count " 1 ".
        r.PackCounts[i] = packs[(g + 2 * seed + 1) % packs.size()];
        r.PackTypes[i] = types[(g + seed) % types.size()];
    }
    return r;
}

// Compares field by field from index 1, and the traces name the grade and slot that differ.
void ExpectEditorShows(const TNewProgram& editor, const TProgramTexts& t)
{
    EXPECT_EQ(S(NameEdit(editor)->text()), S(t.Name));
    for (int g = 1; g <= 15; ++g) {
        SCOPED_TRACE(g);
        const size_t i = size_t(g);
        EXPECT_EQ(S(GradeNameEdit(editor, g)->text()), S(t.GradeNames[i]));
        EXPECT_EQ(S(MinEdit(editor, g)->text()), S(t.MinBounds[i]));
        EXPECT_EQ(S(MaxEdit(editor, g)->text()), S(t.MaxBounds[i]));
        for (int s = 1; s <= 16; ++s)
            EXPECT_EQ(S(ExitEdit(editor, g, s)->text()), S(t.Exits[i][size_t(s)])) << "slot " << s;
        EXPECT_EQ(S(PackWeightEdit(editor, g)->text()), S(t.PackWeights[i]));
        EXPECT_EQ(S(PackCountEdit(editor, g)->text()), S(t.PackCounts[i]));
        EXPECT_EQ(S(PackTypeCombo(editor, g)->currentText()), S(t.PackTypes[i]));
    }
}

TEST(ProgramTexts, AreWhatTheEditorShowsWhateverItShowedBefore)
{
    for (int multiplier : {0, 1, 2, 11, 250}) {
        SCOPED_TRACE(multiplier);
        TNewProgram editor;
        editor.ApplyWeightMultiplier(multiplier);
        // One editor takes all these records in turn, so a text left from the record before would
        // show as a difference. Seeds 3 and 0 come again at the end to be shown after other
        // neighbours than the first time.
        for (int seed : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 0}) {
            SCOPED_TRACE(seed);
            const TProgramRecord r = OddProgram(seed);
            editor.ShowRecord(r, multiplier);
            ExpectEditorShows(editor, ProgramTexts(r, multiplier));
        }
        // A record with nothing set comes last, when the fields are full, to prove that they are
        // emptied.
        const TProgramRecord empty;
        editor.ShowRecord(empty, multiplier);
        ExpectEditorShows(editor, ProgramTexts(empty, multiplier));
    }
}

TEST(ProgramTexts, FixedFormsOfTheEditorsFields)
{
    // The fixed text has one character less than maxLength. Missing characters are filled with
    // zeros on the right, blanks turn into zeros and the surplus is cut: "5" gives "50", " 5"
    // gives "05", "123" gives "12".
    const struct {
        const char* text;
        int maxLength;
        const char* fixed;
    } cases[] = {
        {"", 3, "00"}, {"5", 3, "50"}, {" 5", 3, "05"}, {"123", 3, "12"}, {"a", 3, "a0"}, {"12", 7, "120000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(FixedWidthText(QString::fromLatin1(c.text), c.maxLength)), c.fixed) << c.text;
    EXPECT_EQ(S(ShownBound(std::nullopt, 2)), "");
    // Multiplier 0 leaves the bound as it is, filled with blanks to three characters. Multiplier 2
    // gives 80 * 2 = 160, filled with zeros to four, and a minus sign counts among the four.
    EXPECT_EQ(S(ShownBound(80, 0)), " 80");
    EXPECT_EQ(S(ShownBound(80, 2)), "0160");
    EXPECT_EQ(S(ShownBound(-15, 2)), "-030");
}

}  // namespace
