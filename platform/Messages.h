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
    // An error, warning or information box that does not wait for the operator: the caller goes
    // on while it is shown. One such box at a time, with the texts told since it was opened, each
    // once: a fault told again while its text is up shows nothing more. By default the box of its kind.
    virtual void Notify(MessageKind kind, const QString& text);
};

// The messages in use. The caller of SetMessages keeps ownership; nullptr restores the default.
IMessages& Messages();
void SetMessages(IMessages* messages);

// The default: the program installs the Qt boxes (QtMessages) here; without them, and without a
// default set, the texts go to standard error and questions are answered No.
void SetDefaultMessages(IMessages* messages);

// While one of these lives in a thread, the error, warning and information boxes that code of
// that thread opens through Messages() do not wait for the operator (Notify); questions still do.
class BoxesDoNotWait {
public:
    BoxesDoNotWait();
    ~BoxesDoNotWait();
    BoxesDoNotWait(const BoxesDoNotWait&) = delete;
    BoxesDoNotWait& operator=(const BoxesDoNotWait&) = delete;
};

// The opposite, inside a BoxesDoNotWait: the boxes wait again until this ends (a dialog of its own).
class BoxesWait {
public:
    BoxesWait();
    ~BoxesWait();
    BoxesWait(const BoxesWait&) = delete;
    BoxesWait& operator=(const BoxesWait&) = delete;

private:
    int saved_;
};
