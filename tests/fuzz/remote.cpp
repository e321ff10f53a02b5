// The remote-control server's line handling: the reads of one client, as the socket hands them over
// (each byte below 0x20 before a piece is its length, the first byte is not used), the lines taken
// out of them, and the fields of "set_kappa ", "set_cfg=" and "test_osc " read from each line.
#include "FuzzSupport.h"
#include "console/RemoteProtocol.h"
#include "platform/Ansi.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

bool Within(int value, int min, int max)
{
    return value >= min && value <= max;
}

void ConfigFields(const QString& fields)
{
    const std::optional<RemoteProtocol::ConfigFields> f = RemoteProtocol::ReadConfigFields(fields);
    if (!f)
        return;
    Check(Within(f->LineCount, 1, 6) && Within(f->ExitCount, 1, 30) && Within(f->TareDelay, 0, 255) &&
          Within(f->CupsPerLine, 0, 999) && Within(f->EncoderZeroPhase, 0, 99) && Within(f->MagnetMode, 1, 4) &&
          Within(f->ControlPortIndex, 0, 9) && Within(f->AuxPortIndex, 0, 9) && Within(f->MagnetOpening, 0, 99));

    // The fields stored as the server stores them give a configuration text that reads back the same.
    TMachineConfig m;
    TInstallSettings install;
    RemoteProtocol::StoreConfigFields(*f, m, install);
    const QString text = RemoteProtocol::ConfigText(m, install, 0);
    const std::optional<RemoteProtocol::ConfigFields> again = RemoteProtocol::ReadConfigFields(text.left(65));
    Check(again.has_value());
    Check(again->LineCount == f->LineCount && again->ExitCount == f->ExitCount && again->TareDelay == f->TareDelay &&
          again->CupsPerLine == f->CupsPerLine && again->EncoderZeroPhase == f->EncoderZeroPhase &&
          again->EncoderDirection == f->EncoderDirection && again->MagnetMode == f->MagnetMode &&
          again->ControlPortIndex == f->ControlPortIndex && again->AuxPortIndex == f->AuxPortIndex &&
          again->MagnetOpening == f->MagnetOpening && again->ReadWindowStart == f->ReadWindowStart &&
          again->ReadWindowEnd == f->ReadWindowEnd && again->ExitDistance == f->ExitDistance);
}

void Line(const QString& line)
{
    if (const auto kappa = RemoteProtocol::ReadKappaField(line))
        Check(Within(kappa->Kappa, 0, 9999));
    ConfigFields(line.mid(8));
    const QString argument = line.mid(9);
    if (RemoteProtocol::TraceArgumentValid(argument)) {
        // Nothing but the line digit, digits and trailing blanks reaches the unit's command.
        Check(argument.at(0) >= QLatin1Char('1') && argument.at(0) <= QLatin1Char('6'));
        for (QChar c : argument)
            Check(c.isDigit() || c == QLatin1Char(' '));
        Check(argument.at(1).isDigit());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    fuzz::Cursor in(data, size);
    in.Byte();
    int unended = 0;
    while (!in.AtEnd()) {
        const uint8_t first = in.Byte();
        const QByteArray read = first < 0x20 ? in.Take(size_t(first) * 64) : in.Take(64);
        const RemoteProtocol::TakenLine taken = RemoteProtocol::TakeLine(read, unended);
        Check(taken.UnendedBytes >= 0);
        if (!taken.TooLong)
            Check(taken.UnendedBytes <= RemoteProtocol::kMaxLineBytes);
        unended = taken.UnendedBytes;
        if (taken.TooLong)
            return 0;  // the client is disconnected
        if (taken.Line) {
            Check(!taken.Line->contains('\r') && taken.Line->size() <= RemoteProtocol::kMaxLineBytes);
            Line(Ansi::Decode(*taken.Line));
        }
    }
    return 0;
}
