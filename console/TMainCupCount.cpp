// Servizio > Assistenza > "Conteggio Tazze": the counted cups become the cups per line.
#include "console/TMain.h"

#include "link/cQZ98.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "setup/TConteggioTaz.h"
#include "storage/SharedState.h"

void TMain::ConteggioTazze1Click()
{
    if (!Forms.ConteggioTaz)
        return;
    TConteggioTaz& form = *Forms.ConteggioTaz;
    SetLoopMode(LoopMode::Hold);
    form.SetUnitLink(&unitLink_);
    const bool saved = ShowModal(form) == QDialog::Accepted;
    // The unit is not left counting behind a closed dialog, whichever way it closed.
    form.CancelStart();
    if (form.Counting())
        form.Button2Click();
    form.SetUnitLink(nullptr);
    if (saved) {
        if (form.CountedCups() <= 0) {
            Messages().Error(QStringLiteral("Nessuna tazza contata: il numero di tazze non è stato salvato"));
        } else {
            State().Machine.CupsPerLine = form.CountedCups();
            SaveConfig();
            SaveMachineConfig();
            LoadConfig();
            LineCountChangedOnUnit();
        }
    }
    SetLoopMode(LoopMode::Poll);
}
