#pragma once
// The program-wide state: the console owns it and hands it, or the parts they need, to the forms
// and stores that read and write it, in the GUI thread only.
#include "TCompanyHeader.h"
#include "TCostRecord.h"
#include "TLotList.h"
#include "TLotRecord.h"
#include "TMachineConfig.h"
#include "TProducerList.h"
#include "TProgramList.h"
#include "TProgramRecord.h"
#include "TRunState.h"
#include "TTraceRecord.h"

#include <QString>

struct TSharedState {
    TLotRecord Lot;
    TProgramRecord Program;
    TMachineConfig Machine;
    TProgramList Programs;
    TProducerList Producers;
    TLotList Lots;
    TTraceRecord Trace;
    TRunState Run;
    TCompanyHeader Company;
    TCostRecord Costs;

    // Folders, without a trailing separator.
    QString ProgramDir;
    QString DataDir;
    QString TraceabilityDir;
    QString SecondTraceabilityDir;

    bool LongLotRecords = false;  // bolle.dat has 257-byte records, else 195-byte records
};
