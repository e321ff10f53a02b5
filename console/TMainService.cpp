// Commands of the run that the traceability part of the console completes.
#include "TMain.h"

#include "EventLog.h"

void TMain::Tracciabilita1Click()
{
}
