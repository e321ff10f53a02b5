/*
 * Every box and beep goes into one list, and questions take their answers from a queue that
 * AnswerNext fills beforehand. One non-recursive mutex guards both, so no method calls another
 * locking method while it holds the lock.
 */
#include "RecordingMessages.h"

RecordingMessages::RecordingMessages()
{
    SetMessages(this);
}

RecordingMessages::~RecordingMessages()
{
    SetMessages(nullptr);
}

void RecordingMessages::Add(MessageKind kind, const QString& text)
{
    std::lock_guard lock(mutex_);
    entries_.push_back({kind, text});
}

void RecordingMessages::Beep()
{
    Add(MessageKind::Beep, QString());
}
void RecordingMessages::Error(const QString& text)
{
    Add(MessageKind::Error, text);
}
void RecordingMessages::Warning(const QString& text)
{
    Add(MessageKind::Warning, text);
}
void RecordingMessages::Information(const QString& text)
{
    Add(MessageKind::Information, text);
}

bool RecordingMessages::OkCancel(const QString& text)
{
    // Logged as Information, not Confirmation, so Count(MessageKind::Information) includes
    // OK/Cancel questions as well as plain notices.
    Add(MessageKind::Information, text);
    return NextAnswer();
}

bool RecordingMessages::YesNo(const QString& text)
{
    Add(MessageKind::Confirmation, text);
    return NextAnswer();
}

bool RecordingMessages::NextAnswer()
{
    std::lock_guard lock(mutex_);
    if (answers_.empty())
        return false;
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

void RecordingMessages::AnswerNext(bool yes)
{
    std::lock_guard lock(mutex_);
    answers_.push_back(yes);
}

std::vector<RecordingMessages::Entry> RecordingMessages::Entries() const
{
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so a test can walk it while other threads still add
    // entries.
    return entries_;
}

std::vector<QString> RecordingMessages::Texts(MessageKind kind) const
{
    std::lock_guard lock(mutex_);
    std::vector<QString> out;
    for (const auto& e : entries_)
        if (e.kind == kind)
            out.push_back(e.text);
    return out;
}

int RecordingMessages::Count(MessageKind kind) const
{
    return static_cast<int>(Texts(kind).size());
}

void RecordingMessages::Clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
    // Unused answers go too, so script the answers after Clear, not before.
    answers_.clear();
}
