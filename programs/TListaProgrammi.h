#pragma once
// List picker "Lista Programmi" for programs, producers and file lots; a click on an entry
// (also a move with the arrow keys) closes it with OK and the caller reads the current row.
#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QFont;
class QLabel;
class QLineEdit;
class ListBox;

class TListaProgrammi : public QDialog {
    Q_OBJECT
public:
    explicit TListaProgrammi(QWidget* parent = nullptr);

    void ListaBoxClick();

    // --- the entries ---
    void ClearEntries();
    void AddEntry(const QString& entry);
    void SetEntries(const QStringList& entries);
    int EntryCount() const;
    // The entry picked (first 0); -1 for none.
    int CurrentRow() const;
    // The number shown beside the list.
    void SetCountText(const QString& text);
    // Hands the list and its count to a filler that writes them itself.
    void FillWith(const std::function<void(ListBox& list, QLineEdit& count)>& fill);
    void SetListFont(const QFont& font);

    // --- captions: the prompt above the list and the caption of the count ---
    QString Prompt() const;
    QString CountCaption() const;
    void SetPrompts(const QString& prompt, const QString& countCaption);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Controls {
        QLabel* Label1 = nullptr;
        QLabel* Label2 = nullptr;
        QLineEdit* NumMax = nullptr;
        ListBox* ListaBox = nullptr;
        QCheckBox* Part = nullptr;
        QCheckBox* Scart = nullptr;
    };
    Controls ui_;
};
