// c31.cfg, read in both forms. A configuration saved and read back saves to the same bytes.
#include "FuzzSupport.h"
#include "storage/MachineConfigFile.h"

// The low bit of the first byte picks which pair of load and save functions the whole run uses,
// and the remaining bytes become the file. Mixing the pairs would read a file back in a form it
// was not saved in.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    fuzz::Cursor in(data, size);
    const bool sixLines = in.Byte() & 1;
    const QString dir = fuzz::FreshFolder(QStringLiteral("cfg"));
    const QString file = dir + QStringLiteral("/c31.cfg");
    fuzz::WriteFile(file, in.Rest());

    TMachineConfig config;
    QString error;
    const bool loaded = sixLines ? LoadMachineConfig(dir, config, &error) : LoadMachineConfig4(dir, config, &error);
    // The input may be refused, but from here on every save and load must succeed.
    if (!loaded)
        return 0;
    if (!(sixLines ? SaveMachineConfig(dir, config, &error) : SaveMachineConfig4(dir, config, &error)))
        std::abort();
    const QByteArray saved = fuzz::ReadFile(file);
    TMachineConfig again;
    if (!(sixLines ? LoadMachineConfig(dir, again, &error) : LoadMachineConfig4(dir, again, &error)))
        std::abort();
    if (again.MachineConfigString != config.MachineConfigString)
        std::abort();
    if (!(sixLines ? SaveMachineConfig(dir, again, &error) : SaveMachineConfig4(dir, again, &error)))
        std::abort();
    // The reference is the first save, not the input, whose bytes need not match what saving
    // produces.
    if (fuzz::ReadFile(file) != saved)
        std::abort();
    return 0;
}
