// Commands of the run that the traceability part of the console completes.
#include "console/TMain.h"

#include "storage/EventLog.h"

void TMain::Tracciabilita1Click()
{
}
