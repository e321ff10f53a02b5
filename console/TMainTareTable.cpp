// Servizio > Assistenza > Tabella Tara: the control unit's cup tare table per cup and line.
#include "console/TMain.h"

#include "platform/ModalForm.h"
#include "setup/TTrasfView.h"
#include "setup/Ttabtara.h"
#include "storage/SharedState.h"

void TMain::TabellaTara1Click()
{
    if (!Forms.tabtara || !Forms.TrasfView)
        return;
    Ttabtara& table = *Forms.tabtara;
    table.SetLink(UnitLink(), Forms.TrasfView,
                  [this](bool hold) { SetLoopMode(hold ? LoopMode::Hold : LoopMode::Poll); });
    table.SetCups(State().Machine.CupsPerLine);
    const bool read = table.Transfer1();
    if (read)
        ShowModal(table);
}
