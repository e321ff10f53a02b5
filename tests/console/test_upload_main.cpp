// The firmware upload from the main window: the boot loader's prompt in a poll, the operator's
// answer, the port taken from the link and given back, polls answered again afterwards.
#include "../link/SrecImage.h"
#include "AdvancedClock.h"
#include "ConsoleFixture.h"
#include "cQZ98TestAccess.h"
#include "console/TMainState.h"
#include "console/Tupload_firmware.h"
#include "platform/ModalForm.h"

#include <QDialog>
#include <QDir>

namespace {

constexpr std::uint32_t kBase = 0x200200;

// Two folders hold a qz8.mot of different length, 100 bytes in the working folder and 64 in the
// program folder, so comparing the loader's memory with image also tells which file was sent.
class ConsoleUpload : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        // The image is taken from the working folder; the one in the program folder is not used.
        keptDir_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(work.Path()));
        image = std::make_unique<SrecImage>(std::vector<SrecBlock>{{kBase, 100, 4}});
        ASSERT_TRUE(image->Write(work, QStringLiteral("qz8.mot")));
        ASSERT_TRUE(SrecImage({{kBase, 64, 4}}, 9).Write(dir, QStringLiteral("qz8.mot")));
    }
    void TearDown() override
    {
        // The current folder belongs to the whole process. It is put back before the member work
        // goes away, as the process would otherwise be left standing in a temporary folder.
        QDir::setCurrent(keptDir_);
        ConsoleFixture::TearDown();
    }
    QString Question() const
    {
        return QStringLiteral("La centralina è in attesa di un nuovo firmware.\nCaricare il firmware dal file %1?")
            .arg(QDir::toNativeSeparators(work.File(QStringLiteral("qz8.mot"))));
    }

    TempDir work;
    std::unique_ptr<SrecImage> image;

private:
    QString keptDir_;
};

TEST_F(ConsoleUpload, ThePromptAsksFirstThenUploadsAndGivesTheLinkBack)
{
    Start();
    NextPoll();
    ASSERT_EQ(main->Link().ControlUnitOn, true);
    const size_t identified = Count(">0");
    sim.BootLoader().Enter();
    // The answer is queued before the poll because the question is asked and the upload runs
    // inside NextPoll; the checks below need no further wait.
    messages.AnswerNext(true);
    NextPoll();
    EXPECT_EQ(messages.Texts(MessageKind::Confirmation), std::vector<QString>{Question()});
    EXPECT_EQ(sim.BootLoader().Memory(), image->Programmed(kBase));
    EXPECT_EQ(sim.BootLoader().RunAddress(), std::optional<std::uint32_t>(kBase));
    EXPECT_TRUE(forms->upload_firmware->Completed());
    ASSERT_TRUE(main->UnitLink());
    // The reopened port must be back at the speed of the session: 19200 here, 9600 in the test
    // that starts with -o.
    EXPECT_EQ(cQZ98TestAccess::Port(*main->UnitLink()).BaudRate(), 19200);
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("Boot loader della centralina in attesa di firmware")));

    NextPoll();
    EXPECT_EQ(main->Link().ControlUnitOn, true);
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Accesa    "));
    EXPECT_EQ(Count(">0"), identified + 1) << "the new firmware is identified again";
}

TEST_F(ConsoleUpload, ADeclinedUploadIsNotAskedAgainWhileTheUnitStaysInItsLoader)
{
    Start();
    sim.BootLoader().Enter();
    // No answer is queued, and the question then counts as declined. The second poll meets the
    // same loader and must stay quiet.
    NextPoll();
    NextPoll();
    EXPECT_EQ(messages.Texts(MessageKind::Confirmation), std::vector<QString>{Question()});
    EXPECT_TRUE(sim.BootLoader().Memory().empty());
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Centralina off"));
    ASSERT_TRUE(main->UnitLink());
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
}

TEST_F(ConsoleUpload, ADeclinedUploadIsOfferedAgainAfterAPauseInTheLoader)
{
    AdvancedClock clock;
    Start();
    sim.BootLoader().Enter();
    NextPoll();
    // At 25 the offer is still held back, at 25 + 6 = 31 it is made again. The poll in between
    // does not restart the pause, or 6 more would not be enough.
    clock.Skip(25);
    NextPoll();
    EXPECT_EQ(messages.Texts(MessageKind::Confirmation).size(), 1u);
    clock.Skip(6);
    messages.AnswerNext(true);
    NextPoll();
    EXPECT_EQ(messages.Texts(MessageKind::Confirmation), (std::vector<QString>{Question(), Question()}));
    EXPECT_EQ(sim.BootLoader().Memory(), image->Programmed(kBase));
    EXPECT_TRUE(forms->upload_firmware->Completed());
    ASSERT_TRUE(main->UnitLink());
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
}

TEST_F(ConsoleUpload, TheMenuCommandUploadsWithoutAsking)
{
    Start({QStringLiteral("-o")});
    sim.BootLoader().Enter();
    // trigger() runs the command before it returns, so the upload is over by the next line.
    main->Item(QStringLiteral("uploadfirmware"))->trigger();
    EXPECT_TRUE(messages.Texts(MessageKind::Confirmation).empty());
    EXPECT_EQ(sim.BootLoader().Memory(), image->Programmed(kBase));
    ASSERT_TRUE(main->UnitLink());
    EXPECT_EQ(cQZ98TestAccess::Port(*main->UnitLink()).BaudRate(), 9600);
}

TEST_F(ConsoleUpload, ALinkThatCannotBeReopenedIsSaid)
{
    Start();
    bool linkWasTaken = false;
    // The handler stands in for the form and looks at the main window while the form would be
    // open: the link must be gone and the loop on Hold. It then points the port's variable at a
    // path in the home folder named "gone", so that reopening fails.
    SetModalHandler([&](QDialog& form) {
        linkWasTaken = !main->UnitLink() && main->Link().LoopMode == LoopMode::Hold &&
                       form.objectName() == "upload_firmware";
        ::setenv("ORVANE_COM1", QFile::encodeName(home.File(QStringLiteral("gone"))).constData(), 1);
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("uploadfirmware"))->trigger();
    EXPECT_TRUE(linkWasTaken);
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Com non disponibile nel computer, il programma terminera!")});
    // The loop leaves Hold even though no port came back.
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
}

}  // namespace
