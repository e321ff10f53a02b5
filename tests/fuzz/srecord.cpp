// The S-record loader: the first four bytes are the base address, the rest the file.
#include "FuzzSupport.h"
#include "link/TMotorola.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    fuzz::Cursor in(data, size);
    const qint32 base = qint32(in.Word());
    const QString file = fuzz::Scratch() + QStringLiteral("/image.s19");
    fuzz::WriteFile(file, in.Rest());

    TMotorola image;
    image.BaseAddress = base;
    const bool loaded = image.LoadFile(file);
    if (loaded != (image.Error() == TMotorola::LoadError::None))
        std::abort();
    if (image.Image().size() != TMotorola::kImageSize)
        std::abort();
    // Reads outside the window give 0xFF.
    for (const qint64 address : {qint64(base) - 1, qint64(base) + TMotorola::kImageSize})
        if (address >= INT32_MIN && address <= INT32_MAX && image.ReadByte(qint32(address)) != 0xFF)
            std::abort();
    image.ReadByte(image.MaxAddress());
    return 0;
}
