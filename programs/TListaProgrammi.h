#pragma once
// List picker "Lista Programmi" for programs, producers and file lots; a click on an entry
// (also a move with the arrow keys) closes it with OK and the caller reads ListaBox's current row.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class ListBox;

class TListaProgrammi : public QDialog {
    Q_OBJECT
public:
    explicit TListaProgrammi(QWidget* parent = nullptr);

    void ListaBoxClick();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* NumMax = nullptr;
    ListBox* ListaBox = nullptr;
    QCheckBox* Part = nullptr;
    QCheckBox* Scart = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};
