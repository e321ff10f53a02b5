// A file dropped in the barcode exchange folder: its name ending (the first byte picks "p", "c" or
// another one) and its content. Two scans take a settled file.
#include "FuzzSupport.h"
#include "link/cBarcodeFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    fuzz::Cursor in(data, size);
    const uint8_t pick = in.Byte();
    const char extension = (pick & 1) ? 'p' : 'c';
    const char* names[] = {"a.p", "B.P", "c.c", "d.C", "e.px", "f", ".p", "g.pc"};
    const QByteArray content = in.Rest();

    const QString source = fuzz::FreshFolder(QStringLiteral("exchange"));
    const QString archive = fuzz::FreshFolder(QStringLiteral("archive"));
    const char* name = names[(pick >> 1) % 8];
    fuzz::WriteFile(source + QLatin1Char('/') + QLatin1String(name), content);

    cBarcodeFolder folder(source, archive, extension);
    QString code;
    folder.TakeOne(code);
    const cBarcodeFolder::Outcome second = folder.TakeOne(code);
    if (second == cBarcodeFolder::Outcome::Taken) {
        if (!cBarcodeFolder::Matches(name, extension) || code.isEmpty() || code != cBarcodeFolder::CodeOf(content))
            std::abort();
        // The archive copy is whole.
        if (fuzz::ReadFile(archive + QLatin1Char('/') + QLatin1String(name)) != content)
            std::abort();
    }
    folder.TakeNotices();
    return 0;
}
