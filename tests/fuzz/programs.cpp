// programmi.qz7: the program list and some of its programs; the first one saved, read again and
// saved again gives the same file.
#include "FuzzSupport.h"
#include "storage/ProgramsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    const QString dir = fuzz::FreshFolder(QStringLiteral("programs"));
    fuzz::WriteFile(ProgramsFileName(dir), fuzz::Bytes(data, size));

    TProgramList list;
    LoadProgramList(dir, list);
    // Entry k (from 1) is the k-th program.
    if (list.ProgramNames.size() <= list.ProgramCount || list.ProgramNumbers.size() <= list.ProgramCount)
        std::abort();
    for (int k = 1; k <= list.ProgramCount; ++k) {
        const int n = list.ProgramNumbers[k];
        if (n < 1 || n > 999 || (k > 1 && n <= list.ProgramNumbers[k - 1]))
            std::abort();
    }
    // Each load reads the whole file again: the first programs and the last one.
    for (int k : {1, 2, 3, list.ProgramCount}) {
        TProgramRecord program;
        if (k >= 1 && k <= list.ProgramCount && !LoadProgramFromFile(dir, list.ProgramNumbers[k], program))
            std::abort();
    }
    if (list.ProgramCount == 0)
        return 0;
    const int n = list.ProgramNumbers[1];
    TProgramRecord program;
    LoadProgramFromFile(dir, n, program);
    QString error;
    if (!SaveProgramToFile(dir, n, program, &error))
        return 0;
    const QByteArray saved = fuzz::ReadFile(ProgramsFileName(dir));
    TProgramRecord again;
    if (!LoadProgramFromFile(dir, n, again) || !SaveProgramToFile(dir, n, again, &error))
        std::abort();
    if (fuzz::ReadFile(ProgramsFileName(dir)) != saved)
        std::abort();
    return 0;
}
