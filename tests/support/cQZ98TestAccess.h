/*
 * Opens members of a link to tests through static functions. The port, kept replies, rotation and
 * totals come back as writable references, while the reader threads come back as const pointers
 * that the link still owns.
 */
#pragma once
// The tests' way into the link's port, readers and kept replies.
#include "link/cQZ98.h"

class cQZ98TestAccess {
public:
    static cPort& Port(cQZ98& link) { return *link.port_; }
    // Borrowed pointer: usable only while the link keeps this reader.
    static const tTracciaGrafica* TraceThread(const cQZ98& link) { return link.traceThread_.get(); }
    static const tControlloTazzeVuote* EmptyCupsThread(const cQZ98& link) { return link.emptyCupsThread_.get(); }
    static const tCalibrazioneLinee* CalibrationThread(const cQZ98& link) { return link.calibrationThread_.get(); }
    static const tTestMemorizzato* StoredTestThread(const cQZ98& link) { return link.storedTestThread_.get(); }
    static const tTestEncoder* EncoderThread(const cQZ98& link) { return link.encoderThread_.get(); }
    static QString& TypeReply(cQZ98& link) { return link.typeReply_; }
    static QString& VersionReply(cQZ98& link) { return link.versionReply_; }
    static qint32& Rotation(cQZ98& link) { return link.rotation_; }
    static rcRichiestaTotali& Totals(cQZ98& link) { return link.totals_; }
};
