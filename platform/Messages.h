#pragma once
// Every message box and every beep of the program goes through this interface.
#include <QString>

enum class MessageKind { Beep, Error, Warning, Information, Confirmation };

class IMessages {
public:
    virtual ~IMessages() = default;
    virtual void Beep() = 0;
    virtual void Error(const QString& text) = 0;
    virtual void Warning(const QString& text) = 0;
    virtual void Information(const QString& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool YesNo(const QString& text) = 0;
    // An information box with OK and Annulla; true for OK.
    virtual bool OkCancel(const QString& text) = 0;
};

// The messages in use; by default the Qt boxes. The caller of SetMessages keeps ownership;
// nullptr restores the default.
IMessages& Messages();
void SetMessages(IMessages* messages);
