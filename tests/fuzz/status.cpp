// The status reply ("A"), and the version and type replies the link keeps.
#include "../support/cQZ98TestAccess.h"
#include "FuzzSupport.h"
#include "link/cQZ98.h"
#include "platform/Ansi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString reply = Ansi::Decode(bytes);
    // Every byte of the line survives the decoding.
    if (Ansi::Encode(reply) != bytes)
        std::abort();
    rcStateMachine state;
    if (cQZ98::ParseState(reply, state)) {
        // A reply with its shape has every counted field whole.
        if (state.State.size() != 1 || state.Program.size() != 2 || state.Speed.size() != 3 || state.Cup.size() != 3 ||
            state.BadCups.size() != 4)
            std::abort();
    }

    cQZ98 link(0, 19200);
    cQZ98TestAccess::TypeReply(link) = reply;
    link.GetType();
    cQZ98TestAccess::VersionReply(link) = reply;
    QString version;
    link.GetVersion(version);
    if (!reply.isEmpty() && version.size() != reply.size() - 1)
        std::abort();
    return 0;
}
