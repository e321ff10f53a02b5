// The firmware upload: the port is taken from the link for the boot-loader dialogue and given back.
#include "console/TMain.h"

#include "console/TMainState.h"
#include "console/Tupload_firmware.h"
#include "link/cQZ98.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "storage/EventLog.h"
#include "storage/SharedState.h"

#include <QDir>

namespace {
// The image is always this file of the working folder.
QString FirmwareImagePath()
{
    return QDir::current().absoluteFilePath(QStringLiteral("qz8.mot"));
}

// A declined upload is offered again after this pause while the unit stays in its boot loader.
constexpr double kPromptAgainDays = 30.0 / Clock::kSecondsPerDay;
}  // namespace

void TMain::BootLoaderPrompt()
{
    Tupload_firmware* form = Forms.upload_firmware;
    if (!form)
        return;
    // Once declined, the question comes back after the unit has answered a poll again, or after a
    // pause while it stays in its boot loader.
    if (!Link().ControlUnitOn && form->PromptDeclinedWithin(Clock::Now(), kPromptAgainDays))
        return;
    form->ClearPromptDeclined();
    AddLog(QStringLiteral("Boot loader della centralina in attesa di firmware\r\n"));
    const QString image = QDir::toNativeSeparators(FirmwareImagePath());
    if (!Messages().YesNo(QStringLiteral("La centralina è in attesa di un nuovo firmware.\n"
                                         "Caricare il firmware dal file %1?")
                              .arg(image))) {
        form->DeclinePrompt(Clock::Now());
        return;
    }
    uploadfirmwareClick();
}

void TMain::uploadfirmwareClick()
{
    Tupload_firmware* form = Forms.upload_firmware;
    if (!form)
        return;
    SetLoopMode(LoopMode::Hold);
    if (unitLink_) {
        unitLink_->Close();
        unitLink_.reset();
    }
    const int port = State().Machine.ControlPortIndex;
    form->Prepare(FirmwareImagePath(), port);
    AddLog(QStringLiteral("Caricamento firmware da ") + QDir::toNativeSeparators(form->FileName()) +
           QStringLiteral("\r\n"));
    ShowModal(*form);
    AddLog(form->Completed()
               ? QStringLiteral("Firmware caricato e avviato, righe rifiutate: %1\r\n").arg(form->RejectedLines())
               : QStringLiteral("Caricamento firmware non completato\r\n"));
    Messages().Beep();
    // The link is made anew, as start-up makes it; a port that does not open now is retried by the
    // main loop. The new firmware is identified again at the next answered poll.
    bool opened = false;
    if (port < 10) {
        unitLink_ = NewUnitLink(port);
        opened = unitLink_->Open();
    }
    IdentifyBoardAgain();
    if (!opened)
        Messages().Error(QStringLiteral("Com non disponibile nel computer, il programma terminera!"));
    SetLoopMode(LoopMode::Poll);
}
