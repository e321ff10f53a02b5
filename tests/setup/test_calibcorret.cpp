// The grade-correction flags: "Save" writes exactly [correct] cal1..cal15.
#include "TempDir.h"
#include "platform/ModalForm.h"
#include "setup/TCalibCorret.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct ModalScript {
    explicit ModalScript(ModalHandler handler) { SetModalHandler(std::move(handler)); }
    ~ModalScript() { SetModalHandler({}); }
};

const QByteArray kIni = "[custom]\r\nserver-on=no\r\n[correct]\r\ncal3=1\r\ncal9 = 1\r\n[mappa]\r\nxpos1=5\r\n";

TEST(CalibCorret, SaveWritesTheFifteenKeysAndNothingElse)
{
    TempDir dir;
    const QString ini = dir.File(QStringLiteral("qz8l.ini"));
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), kIni));
    TCalibCorret form;
    const ModalScript script([&](QDialog&) {
        form.Calck[3]->setChecked(true);
        form.Calck[7]->setChecked(true);
        form.Button1->click();
        return form.result();
    });
    ASSERT_TRUE(form.Execute());
    QString error;
    ASSERT_TRUE(form.SaveFlags(ini, &error)) << error.toStdString();
    EXPECT_EQ(dir.Read(QStringLiteral("qz8l.ini")).toStdString(),
              "[custom]\r\nserver-on=no\r\n[correct]\r\ncal3=1\r\ncal9 =0\r\ncal1=0\r\ncal2=0\r\ncal4=0\r\n"
              "cal5=0\r\ncal6=0\r\ncal7=1\r\ncal8=0\r\ncal10=0\r\ncal11=0\r\ncal12=0\r\ncal13=0\r\ncal14=0\r\n"
              "cal15=0\r\n[mappa]\r\nxpos1=5\r\n");
}

TEST(CalibCorret, AFileWithoutTheSectionGetsItWhole)
{
    TempDir dir;
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8.ini"), "[custom]\r\nx=1\r\n"));
    TCalibCorret form;
    form.Calck[15]->setChecked(true);
    ASSERT_TRUE(form.SaveFlags(dir.File(QStringLiteral("qz8.ini")), nullptr));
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
    const ModalScript script([&](QDialog&) {
        form.Calck[2]->setChecked(true);
        form.Button2->click();
        return form.result();
    });
    EXPECT_FALSE(form.Execute());
    EXPECT_TRUE(form.Calck[2]->isChecked());
    EXPECT_EQ(dir.Read(QStringLiteral("qz8l.ini")), kIni);
}

TEST(CalibCorret, AFileThatCannotBeWrittenIsReported)
{
    TempDir dir;
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("qz8l.ini")));
    TCalibCorret form;
    QString error;
    EXPECT_FALSE(form.SaveFlags(dir.File(QStringLiteral("qz8l.ini")), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
