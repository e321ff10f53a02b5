// Saving the editor's program when a bound is no whole number: the conversion error, or the missing
// name first, and nothing written.
#include "ConsoleFixture.h"
#include "ProgramEditorControls.h"
#include "StoreCalls.h"
#include "TMainTestAccess.h"
#include "programs/TNewProgram.h"
#include "storage/ProgramsFile.h"

#include <QLineEdit>

namespace {

class ProgramSaveBounds : public ConsoleFixture {
protected:
    // Program 4 ("PERE": bounds 80, 90, ... and 999 on top) in the programs file, in the editor.
    void Stored()
    {
        TProgramRecord p;
        p.ProgramName = QStringLiteral("PERE");
        for (int i = 0; i <= 14; ++i)
            p.GradeWeights[size_t(i)] = 80 + 10 * i;
        p.GradeWeights[15] = 999;
        TMainTestAccess::State(*main).Program = p;
        QString error;
        ASSERT_TRUE(SaveProgramToFile(TMainTestAccess::State(*main), 4, &error)) << error.toStdString();
        ASSERT_TRUE(TMainTestAccess::LoadProgram(*main, 4));
        TMainTestAccess::FillProgramEditor(*main);
    }
    QByteArray ProgramsFile() const { return File(QStringLiteral("programmi.qz7")); }
};

TEST_F(ProgramSaveBounds, BoundThatIsNoWholeNumberIsToldAndNothingIsWritten)
{
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"PERE", "'1x0' non è un numero intero valido"},
        {"", "Il programma deve avere un nome!"},  // the name is told first
    };
    Start();
    Stored();
    const QByteArray before = ProgramsFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        messages.Clear();
        ASSERT_TRUE(TMainTestAccess::LoadProgram(*main, 4));
        TMainTestAccess::FillProgramEditor(*main);
        TNewProgram& editor = *forms->NewProgram;
        NameEdit(editor)->setText(QString::fromLatin1(c.name));
        MinEdit(editor, 3)->setText(QStringLiteral("1x0"));
        EXPECT_FALSE(TMainTestAccess::SaveProgram(*main, 4));
        EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{QString::fromUtf8(c.error)});
        EXPECT_EQ(ProgramsFile(), before);
    }
    // Put right, the program is saved with the bound typed.
    messages.Clear();
    NameEdit(*forms->NewProgram)->setText(QStringLiteral("PERE"));
    MinEdit(*forms->NewProgram, 3)->setText(QStringLiteral("105"));
    EXPECT_TRUE(TMainTestAccess::SaveProgram(*main, 4));
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
    TProgramRecord& p = TMainTestAccess::State(*main).Program;
    p = TProgramRecord{};
    ASSERT_TRUE(LoadProgramFromFile(TMainTestAccess::State(*main), 4));
    EXPECT_EQ(p.GradeWeights[2], 105);
    EXPECT_EQ(p.ProgramName, QStringLiteral("PERE"));
}

}  // namespace
