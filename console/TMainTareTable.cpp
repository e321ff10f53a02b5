// Servizio > Assistenza > Tabella Tara: the control unit's cup tare table per cup and line.
#include "console/TMain.h"

#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "storage/SharedState.h"
#include "setup/TTrasfView.h"
#include "setup/Ttabtara.h"

void TMain::TabellaTara1Click()
{
    if (!Forms.tabtara || !Forms.TrasfView)
        return;
    Ttabtara& table = *Forms.tabtara;
    const int cups = State().Machine.CupsPerLine;
    const QString arg = Ttabtara::RequestArgument(cups);
    if (arg.isEmpty()) {
        Messages().Error(QStringLiteral("Numero di tazze non valido: la tabella tara non può essere letta"));
        return;
    }
    table.UnitLinkRef = UnitLink();
    table.SetCups(cups);
    table.RequestArg = arg;
    table.CupCount = cups;
    table.Transfer = Forms.TrasfView;
    table.HoldLoop = [this](bool hold) { link_.LoopMode = hold ? LoopMode::Hold : LoopMode::Poll; };
    const bool read = table.Transfer1();
    link_.LoopMode = LoopMode::Poll;
    if (read)
        ShowModal(table);
}
