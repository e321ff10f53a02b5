// The grade-correction flags: "Save" writes exactly [correct] cal1..cal15.
#include "FormControl.h"
#include "TempDir.h"
#include "platform/ModalForm.h"
#include "setup/TCalibCorret.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Installs the handler for one scope. Declare it after the locals its handler captures by
// reference, so that the handler is gone before they are.
struct ModalScript {
    explicit ModalScript(ModalHandler handler) { SetModalHandler(std::move(handler)); }
    ~ModalScript() { SetModalHandler({}); }
};

// Holds two of the fifteen keys, one of them written with blanks round the equals sign, between
// two sections that must come through untouched.
const QByteArray kIni = "[custom]\r\nserver-on=no\r\n[correct]\r\ncal3=1\r\ncal9 = 1\r\n[mappa]\r\nxpos1=5\r\n";

TEST(CalibCorret, SaveWritesTheFifteenKeysAndNothingElse)
{
    TempDir dir;
    const QString ini = dir.File(QStringLiteral("qz8l.ini"));
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), kIni));
    TCalibCorret form;
    TGradeCorrection flags{};
    // Plays the operator while Execute runs: the click sets the dialog's result, and the handler
    // hands that back.
    const ModalScript script([&](QDialog&) {
        Control<QCheckBox>(form, "Cal3ck")->setChecked(true);
        Control<QCheckBox>(form, "Cal7ck")->setChecked(true);
        Control<QPushButton>(form, "Button1")->click();
        return form.result();
    });
    ASSERT_TRUE(form.Execute(flags));
    QString error;
    ASSERT_TRUE(TCalibCorret::SaveFlags(ini, flags, &error)) << error.toStdString();
    // Keys already present keep their place and the spelling before the equals sign, so cal3 and
    // cal9 stay first. The missing ones follow in number order before [mappa]. cal9 falls from 1
    // to 0 because the flags given to Execute decide, not the file.
    EXPECT_EQ(dir.Read(QStringLiteral("qz8l.ini")).toStdString(),
              "[custom]\r\nserver-on=no\r\n[correct]\r\ncal3=1\r\ncal9 =0\r\ncal1=0\r\ncal2=0\r\ncal4=0\r\n"
              "cal5=0\r\ncal6=0\r\ncal7=1\r\ncal8=0\r\ncal10=0\r\ncal11=0\r\ncal12=0\r\ncal13=0\r\ncal14=0\r\n"
              "cal15=0\r\n[mappa]\r\nxpos1=5\r\n");
}

TEST(CalibCorret, AFileWithoutTheSectionGetsItWhole)
{
    TempDir dir;
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8.ini"), "[custom]\r\nx=1\r\n"));
    TGradeCorrection flags{};
    flags[15] = true;
    // The error pointer may be null.
    ASSERT_TRUE(TCalibCorret::SaveFlags(dir.File(QStringLiteral("qz8.ini")), flags, nullptr));
    QByteArray expected = "[custom]\r\nx=1\r\n[correct]\r\n";
    for (int g = 1; g <= 15; ++g)
        expected += "cal" + QByteArray::number(g) + (g == 15 ? "=1\r\n" : "=0\r\n");
    EXPECT_EQ(dir.Read(QStringLiteral("qz8.ini")), expected);
}

TEST(CalibCorret, CancelWritesNothingButKeepsTheTicks)
{
    TempDir dir;
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), kIni));
    TCalibCorret form;
    TGradeCorrection flags{};
    const ModalScript script([&](QDialog&) {
        Control<QCheckBox>(form, "Cal2ck")->setChecked(true);
        Control<QPushButton>(form, "Button2")->click();
        return form.result();
    });
    EXPECT_FALSE(form.Execute(flags));
    // The caller's flags take the tick even though Execute returns false, so only the return value
    // tells whether to save.
    EXPECT_TRUE(flags[2]);
    EXPECT_TRUE(Control<QCheckBox>(form, "Cal2ck")->isChecked());
    EXPECT_EQ(dir.Read(QStringLiteral("qz8l.ini")), kIni);
}

TEST(CalibCorret, AFileThatCannotBeWrittenIsReported)
{
    TempDir dir;
    // A folder bearing the file's name makes the write fail whatever the user's rights are.
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("qz8l.ini")));
    QString error;
    EXPECT_FALSE(TCalibCorret::SaveFlags(dir.File(QStringLiteral("qz8l.ini")), TGradeCorrection{}, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
