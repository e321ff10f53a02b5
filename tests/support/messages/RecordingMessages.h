#pragma once
// Test double of the messages seam: records every box and beep and answers questions from a script.
#include "platform/Messages.h"

#include <deque>
#include <mutex>
#include <vector>

class RecordingMessages : public IMessages {
public:
    struct Entry {
        MessageKind kind;
        QString text;
        bool operator==(const Entry& o) const { return kind == o.kind && text == o.text; }
    };

    RecordingMessages();   // installs itself
    ~RecordingMessages();  // restores the default

    void Beep() override;
    void Error(const QString& text) override;
    void Warning(const QString& text) override;
    void Information(const QString& text) override;
    bool YesNo(const QString& text) override;
    bool OkCancel(const QString& text) override;

    // Answers of the next questions (Yes/No and OK/Annulla), in order; without one a question
    // is answered No (or Annulla).
    void AnswerNext(bool yes);

    std::vector<Entry> Entries() const;
    std::vector<QString> Texts(MessageKind kind) const;
    int Count(MessageKind kind) const;
    void Clear();

private:
    void Add(MessageKind kind, const QString& text);
    bool NextAnswer();
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::deque<bool> answers_;
};
