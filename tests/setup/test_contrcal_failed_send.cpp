// The grade check reports a message as sent only when the unit took it.
#include "FormControl.h"
#include "ScaledClock.h"
#include "SimLink.h"
#include "link/cQZ98.h"
#include "setup/TContrCal.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ContrCalFailedSend : public SimLinkTest {};

TEST_F(ContrCalFailedSend, ASilentUnitGetsTheLinkMessageAndNoMessaggioInviato)
{
    auto link = std::make_unique<cQZ98>(1, 19200);
    ASSERT_TRUE(link->Open());
    TContrCal form;
    form.SetUnitLink(&link);
    Control<QLabel>(form, QStringLiteral("Num_Cal"))->setText(QStringLiteral(" 3"));
    Control<QLabel>(form, QStringLiteral("Num_Usc"))->setText(QStringLiteral(" 5"));
    Control<QLabel>(form, QStringLiteral("Num_Pezzi"))->setText(QStringLiteral("  10"));
    sim.SetSilent(true);
    {
        ScaledClock fast(50);  // the echo waits pass quickly
        QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
    }
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Il comando I non è andato a buon fine")});
    EXPECT_EQ(messages.Count(MessageKind::Beep), 1);
    EXPECT_EQ(messages.Count(MessageKind::Information), 0);

    // The unit answers again: the same press is reported as sent.
    // Two tries, each cut off by its CR: the first without any echo takes the unit to be off.
    ASSERT_TRUE(sim.WaitForLines(2, 5000));
    EXPECT_EQ(sim.Lines(), (std::vector<std::string>{"I", "I"}));
    sim.SetSilent(false);
    messages.Clear();
    sim.ClearLog();
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
    ASSERT_TRUE(sim.WaitForLines(1, 5000));
    EXPECT_EQ(sim.Lines().back(), "I03050010");
    EXPECT_EQ(messages.Texts(MessageKind::Information), std::vector<QString>{QStringLiteral("Messaggio inviato!")});
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

}  // namespace
