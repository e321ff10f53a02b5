// The main window's calls into the program and lot stores, and the commands of the run that
// the program, lot and firmware parts of the console complete.
#include "TMain.h"

#include "EventLog.h"
#include "SharedState.h"

void TMain::LoadProgramList()
{
}

void TMain::FillProgramList()
{
}

void TMain::FillProducerList()
{
}

void TMain::FillProducerComboData()
{
}

void TMain::FillLotList()
{
}

int TMain::NextFreeLotNumber()
{
    return 0;
}

bool TMain::SaveLot(int number)
{
    Q_UNUSED(number);
    return false;
}

void TMain::PrintLotReport(int number, const QString& title)
{
    Q_UNUSED(number);
    Q_UNUSED(title);
}

bool TMain::LoadProgram(int number)
{
    Q_UNUSED(number);
    return false;
}

void TMain::TransferStep()
{
    SendMode = 0;
}

void TMain::StartLot(int lotNumber)
{
    Q_UNUSED(lotNumber);
}

void TMain::Tracciabilita1Click()
{
}

void TMain::uploadfirmwareClick()
{
    AddLog(QStringLiteral("Boot loader della centralina in attesa di firmware\r\n"));
}
