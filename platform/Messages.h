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

// The messages in use. The caller of SetMessages keeps ownership; nullptr restores the default.
IMessages& Messages();
void SetMessages(IMessages* messages);

// The default: the program installs the Qt boxes (QtMessages) here; without them, and without a
// default set, the texts go to standard error and questions are answered No.
void SetDefaultMessages(IMessages* messages);
