// Bounds that the editor is filled with come back and go out as they were stored, with any
// multiplier; leaving an untouched bound raises no conversion error.
#include "ProgramEditorControls.h"
#include "RecordingMessages.h"
#include "programs/ProgramCommands.h"
#include "programs/TNewProgram.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}

class EditorBounds : public ::testing::Test {
protected:
    void SetUp() override { editor.Clear(); }
    // The editor as the configuration reader leaves it for a multiplier.
    void Configure(int multiplier)
    {
        TNewProgramTestAccess::WeightStep(editor) = multiplier;
        for (int g = 1; g <= 15; ++g) {
            const int length = multiplier > 1 && g <= 12 ? 5 : 4;
            MinEdit(editor, g)->setMaxLength(length);
            MaxEdit(editor, g)->setMaxLength(length);
        }
    }
    // Bounds 80, 90, ..., 220 and an open top 999.
    static TProgramRecord Program()
    {
        TProgramRecord r;
        for (int i = 0; i <= 14; ++i)
            r.GradeWeights[size_t(i)] = 80 + 10 * i;
        r.GradeWeights[15] = 999;
        return r;
    }
    TNewProgram editor;
    RecordingMessages messages;
};

TEST_F(EditorBounds, LargeMultipliersKeepEveryBoundWhole)
{
    for (int multiplier : {11, 50, 101, 250}) {
        Configure(multiplier);
        const TProgramRecord stored = Program();
        editor.ShowRecord(stored, multiplier);
        EXPECT_EQ(S(MaxEdit(editor, 15)->text()), std::to_string(999 * multiplier)) << multiplier;
        EXPECT_EQ(S(MinEdit(editor, 15)->text()), std::to_string(220 * multiplier)) << multiplier;

        TProgramRecord back;
        ASSERT_TRUE(editor.TakeRecord(back, multiplier, nullptr)) << multiplier;
        for (size_t i = 0; i <= 15; ++i)
            EXPECT_EQ(back.GradeWeights[i], stored.GradeWeights[i]) << multiplier << " bound " << i;

        ProgramCommands commands;
        QString error;
        ASSERT_TRUE(commands.Build(back, 7, multiplier, &error)) << multiplier << " " << S(error);
        QString expected = QStringLiteral("07");
        for (int i = 0; i <= 14; ++i)
            expected += QString::number(80 + 10 * i).rightJustified(3, QLatin1Char('0'));
        EXPECT_EQ(S(commands.Header), S(expected + QStringLiteral("999"))) << multiplier;
    }
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(EditorBounds, OperatorTypesNoMoreThanTheDesignLengthOnceTheLongTextIsGone)
{
    Configure(11);
    TProgramRecord stored = Program();
    editor.ShowRecord(stored, 11);
    QLineEdit* top = MaxEdit(editor, 15);
    ASSERT_EQ(S(top->text()), "10989");
    EXPECT_EQ(TNewProgram::BoundLength(top), 4);
    top->setText(QStringLiteral("123"));  // as the operator's edit leaves it
    EXPECT_EQ(top->maxLength(), 4);
    EXPECT_EQ(TNewProgram::BoundLength(top), 4);
    // The linked copy from an upper bound of grade 12 (five characters) into the lower bound of 13.
    TNewProgramTestAccess::LinkBands(editor) = true;
    MaxEdit(editor, 12)->setText(QStringLiteral("10989"));
    EXPECT_EQ(S(MinEdit(editor, 13)->text()), "10989");
}

TEST_F(EditorBounds, LeavingAnUntouchedBoundRaisesNoConversionError)
{
    for (int multiplier : {0, 1, 2, 11}) {
        Configure(multiplier);
        editor.ShowRecord(Program(), multiplier);
        for (int g = 1; g <= 15; ++g) {
            for (QLineEdit* bound : {MinEdit(editor, g), MaxEdit(editor, g)}) {
                TNewProgramTestAccess::LastEditName(editor).clear();
                editor.PesoCalMin1Exit(bound);
                EXPECT_TRUE(messages.Entries().empty()) << multiplier << " " << S(bound->objectName());
                messages.Clear();
            }
        }
        // The values stay those of the program.
        TProgramRecord back;
        ASSERT_TRUE(editor.TakeRecord(back, multiplier, nullptr)) << multiplier;
        EXPECT_EQ(back.GradeWeights[0], 80) << multiplier;
        EXPECT_EQ(back.GradeWeights[14], 220) << multiplier;
    }
    // Multiplier 1: " 80" is shown 080.
    Configure(1);
    editor.ShowRecord(Program(), 1);
    TNewProgramTestAccess::LastEditName(editor).clear();
    editor.PesoCalMin1Exit(MinEdit(editor, 1));
    EXPECT_EQ(S(MinEdit(editor, 1)->text()), "080");
    // A letter is still a conversion error.
    TNewProgramTestAccess::LastEditName(editor).clear();
    MinEdit(editor, 14)->setText(QStringLiteral("1x"));
    editor.PesoCalMin1Exit(MinEdit(editor, 14));
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("'01x' non è un numero intero valido")});
}

TEST_F(EditorBounds, BoundThatIsNoWholeNumberIsTakenAsNoneWithTheFirstConversionError)
{
    // The texts as the edits hold them; with a multiplier above 1 a text that is no number divides to 0.
    const struct {
        int multiplier;
        const char* min3;
        const char* max15;
        std::optional<int> bound3;
        const char* error;
    } cases[] = {
        {0, "1x0", "", std::nullopt, "'1x0' non è un numero intero valido"},
        {1, "090", "", 90, "'' non è un numero intero valido"},
        {10, "1x0", "9990", 0, ""},
        {10, "", "9990", std::nullopt, "'' non è un numero intero valido"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        Configure(c.multiplier);
        editor.ShowRecord(Program(), c.multiplier);
        MinEdit(editor, 3)->setText(QString::fromLatin1(c.min3));
        MaxEdit(editor, 15)->setText(QString::fromLatin1(c.max15));
        TProgramRecord back;
        QString error;
        EXPECT_EQ(editor.TakeRecord(back, c.multiplier, &error), *c.error == '\0');
        EXPECT_EQ(S(error), c.error);
        EXPECT_EQ(back.GradeWeights[2], c.bound3);
        EXPECT_EQ(back.GradeWeights[0], 80);  // the other bounds are taken all the same
    }
}

}  // namespace
