// The main window's side of the sorting programs: lists, loading, the program menu and the transfer.
#include "TMain.h"

void TMain::LoadProgramList()
{
}

void TMain::FillProgramList()
{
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
