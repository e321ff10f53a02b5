// qz7.tmp: the running lot. A state read and saved reads back the same and saves to the same bytes.
#include "FuzzSupport.h"
#include "storage/RunStateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    const QString dir = fuzz::FreshFolder(QStringLiteral("tmp"));
    const QString file = dir + QStringLiteral("/qz7.tmp");
    fuzz::WriteFile(file, fuzz::Bytes(data, size));

    TRunState run;
    TLotRecord lot;
    QString error;
    if (!LoadRunState(dir, run, lot, &error))
        return 0;
    if (!SaveRunState(dir, run, lot, &error))
        std::abort();
    const QByteArray saved = fuzz::ReadFile(file);
    TRunState run2;
    TLotRecord lot2;
    if (!LoadRunState(dir, run2, lot2, &error))
        std::abort();
    // A program number beyond two digits is saved as 0; the rest comes back as it was.
    if (run2.RunLotNumber != run.RunLotNumber || run2.PendingZeroing != run.PendingZeroing ||
        run2.EndStateStored != run.EndStateStored ||
        (run.RunProgramNumber <= 99 && run2.RunProgramNumber != run.RunProgramNumber))
        std::abort();
    if (!SaveRunState(dir, run2, lot2, &error) || fuzz::ReadFile(file) != saved)
        std::abort();
    return 0;
}
