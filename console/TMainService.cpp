// Commands of the run that the traceability and firmware parts of the console complete.
#include "TMain.h"

#include "EventLog.h"

void TMain::Tracciabilita1Click()
{
}

void TMain::uploadfirmwareClick()
{
    AddLog(QStringLiteral("Boot loader della centralina in attesa di firmware\r\n"));
}
