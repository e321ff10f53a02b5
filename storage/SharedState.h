#pragma once
// The program-wide state: the console owns it and hands it, or the parts they need, to the forms
// and stores that read and write it, in the GUI thread only.
#include "storage/TCompanyHeader.h"
#include "storage/TCostRecord.h"
#include "storage/TLotList.h"
#include "storage/TLotRecord.h"
#include "storage/TMachineConfig.h"
#include "storage/TProducerList.h"
#include "storage/TProgramList.h"
#include "storage/TProgramRecord.h"
#include "storage/TRunState.h"
#include "storage/TTraceRecord.h"

#include <QString>
#include <memory>

struct rcTracciaGrafica;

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
    // The last trace record the oscilloscope display took from the link; none until the first.
    std::shared_ptr<const rcTracciaGrafica> LastTraceRecord;

    // Folders, without a trailing separator.
    QString ProgramDir;
    QString DataDir;
    QString TraceabilityDir;
    QString SecondTraceabilityDir;

    bool LongLotRecords = false;  // bolle.dat has 257-byte records, else 195-byte records
};
