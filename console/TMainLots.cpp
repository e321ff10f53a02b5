// The main window's side of the lots: the lot store, the lot list and the producers.
#include "TMain.h"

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

bool TMain::LoadLot(int number)
{
    Q_UNUSED(number);
    return false;
}
