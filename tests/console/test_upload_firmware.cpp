// The firmware upload form against the simulated boot loader on a pseudo-terminal.
#include "../link/SrecImage.h"
#include "FormControl.h"
#include "ScaledClock.h"
#include "SimLink.h"
#include "TempDir.h"
#include "console/Tupload_firmware.h"
#include "link/comQz8.h"
#include "platform/ModalForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Tests with an image place its first block here and, when the upload succeeds, expect the
// loader's run address to be this value too.
constexpr std::uint32_t kBase = 0x200200;

// The boot loader is entered before a test body runs, and the form is prepared for port 1 with a
// path in the temporary folder. The file itself is up to the test, so leaving it out is how a
// missing image is played.
class UploadFormTest : public SimLinkTest {
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        sim.BootLoader().Enter();
        form.Prepare(dir.File(QStringLiteral("qz8.mot")), 1);
        // Qt emits valueChanged on a real change, so the list holds the steps of the bar but not
        // the value it started with.
        QObject::connect(Control<QProgressBar>(form, "ProgressBar1"), &QProgressBar::valueChanged,
                         [this](int v) { progress.push_back(v); });
    }

    // Shows the form as the program does; when the condition holds while it is open, closes it as the
    // operator would with the window's close button.
    int Show(std::function<bool()> closeWhen = {})
    {
        // The timer fires inside the modal event loop, the one place where a test can act while
        // ShowModal blocks. With an empty closeWhen it does nothing, so the form has to close
        // itself or the call does not return. Being local, it ends before the references it
        // captures.
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (form.isVisible() && closeWhen && closeWhen())
                form.reject();
        });
        watch.start();
        return ShowModal(form);
    }

    TempDir dir;
    Tupload_firmware form;
    std::vector<int> progress;
};

TEST_F(UploadFormTest, ProgramsTheImageAndClosesItselfOnceTheFirmwareRuns)
{
    const SrecImage image({{kBase, 64, 4}});
    ASSERT_TRUE(image.Write(dir, QStringLiteral("qz8.mot")));
    sim.BootLoader().SetVersion("QZ8 BOOT 2.1");
    sim.BootLoader().SetBytesPerSecond(400);  // each line outlasts a tick of the form's timer
    EXPECT_EQ(Show(), QDialog::Accepted);
    EXPECT_TRUE(form.Completed());
    EXPECT_FALSE(form.DialogueRunning());
    EXPECT_EQ(Control<QLabel>(form, "Firmware")->text(), QStringLiteral("QZ8 BOOT 2.1"));
    EXPECT_EQ(Control<QProgressBar>(form, "ProgressBar1")->value(), 100);
    // The 64-byte image moves the bar in halves. The loop accepts a skipped or repeated step but
    // no value in between.
    for (int v : progress)
        EXPECT_TRUE(v == 0 || v == 50 || v == 100) << v;
    EXPECT_EQ(sim.BootLoader().Memory(), image.Programmed(kBase));
    EXPECT_EQ(sim.BootLoader().RunAddress(), std::optional<std::uint32_t>(kBase));
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(UploadFormTest, AMissingImageIsReportedAndTheFormWaitsForTheOperator)
{
    sim.BootLoader().SetVersion("K 3.04");
    // Both conditions are awaited because the error and the version reach the form separately;
    // closing on the error alone could find the label still at "--".
    EXPECT_EQ(Show([&] {
                  return messages.Count(MessageKind::Error) > 0 && Control<QLabel>(form, "Firmware")->text() != "--";
              }),
              QDialog::Rejected);
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Il file del firmware %1 non esiste").arg(form.FileName())});
    EXPECT_EQ(Control<QLabel>(form, "Firmware")->text(), QStringLiteral("K 3.04"));
    EXPECT_EQ(Control<QProgressBar>(form, "ProgressBar1")->value(), 0);
    EXPECT_FALSE(form.Completed());
    EXPECT_FALSE(form.DialogueRunning());
    EXPECT_EQ(sim.BootLoader().Lines(), std::vector<std::string>{"Q"});
}

TEST_F(UploadFormTest, ARefusedImageSendsNothing)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8.mot"), "S30900200200010203FF\r\n"));  // a bad checksum
    EXPECT_EQ(Show([&] { return messages.Count(MessageKind::Error) > 0; }), QDialog::Rejected);
    // ASSERT, not EXPECT: front() below needs an entry to exist.
    ASSERT_EQ(messages.Count(MessageKind::Error), 1);
    EXPECT_EQ(
        messages.Texts(MessageKind::Error).front(),
        QStringLiteral("Il file del firmware %1 non è valido (riga 1): nessun dato è stato inviato alla centralina")
            .arg(form.FileName()));
    EXPECT_EQ(sim.BootLoader().Lines(), std::vector<std::string>{"Q"});
}

TEST_F(UploadFormTest, ASilentBootLoaderEndsTheUploadWithAMessage)
{
    ScaledClock fast(4.0);
    ASSERT_TRUE(SrecImage({{kBase, 32 * 10, 4}}).Write(dir, QStringLiteral("qz8.mot")));
    sim.BootLoader().StopAnsweringAfter(2);
    // Without a close condition, Rejected here is the form's own doing, unlike the missing image,
    // where it waits for the operator.
    EXPECT_EQ(Show(), QDialog::Rejected);
    EXPECT_FALSE(form.Completed());
    EXPECT_FALSE(form.DialogueRunning());
    ASSERT_EQ(messages.Count(MessageKind::Error), 1);
    // Two answered steps of 32 bytes bring the address from 200200 to 200240 (40 hex is 64), far
    // from the end of the 320-byte image.
    EXPECT_TRUE(messages.Texts(MessageKind::Error)
                    .front()
                    .startsWith(QStringLiteral(
                        "Il boot loader della centralina non risponde: caricamento interrotto all'indirizzo 200240")));
    EXPECT_FALSE(sim.BootLoader().RunAddress().has_value());
}

TEST_F(UploadFormTest, NoPortLeavesTheFormWaiting)
{
    form.Prepare(form.FileName(), 0);
    EXPECT_EQ(Show([&] { return messages.Count(MessageKind::Error) > 0; }), QDialog::Rejected);
    // No image was written either. Comparing the whole list shows that the port is the one thing
    // complained about.
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Porta COM0 non disponibile per il caricamento del firmware")});
    EXPECT_EQ(Control<QLabel>(form, "Firmware")->text(), QStringLiteral("--"));
}

TEST_F(UploadFormTest, EveryShowingRunsANewDialogue)
{
    const SrecImage image({{kBase, 40, 4}});
    ASSERT_TRUE(image.Write(dir, QStringLiteral("qz8.mot")));
    EXPECT_EQ(Show(), QDialog::Accepted);
    // Without clearing the log, the "Q" of the first showing would satisfy the last check. The
    // loader is entered again because the first upload ended by starting the firmware.
    sim.BootLoader().ClearLog();
    sim.BootLoader().Enter();
    EXPECT_EQ(Show(), QDialog::Accepted);
    EXPECT_EQ(sim.BootLoader().Memory(), image.Programmed(kBase));
    EXPECT_EQ(sim.BootLoader().Lines().front(), "Q");
}

}  // namespace
