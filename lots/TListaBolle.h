#pragma once
// Lot list "Lista Bolle" with its producer, program and date filters.
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class ListBox;
class QPushButton;

class TListaBolle : public QDialog {
    Q_OBJECT
public:
    explicit TListaBolle(QWidget* parent = nullptr);

    // Set by the main window, which builds the lists: the list again with the filters as they
    // stand, and the whole list.
    std::function<void()> FilterChanged;
    std::function<void()> WholeList;

    // Handlers.
    void ListaBoxClick();
    void Button1Click();
    void ProdlistClick();
    void ProgListClick();
    void Date_iniChange();

    QLabel* Label2 = nullptr;
    QLineEdit* NumMax = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* Part = nullptr;
    QCheckBox* Scart = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* Prodlist = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* ProgList = nullptr;
    QLabel* Label3 = nullptr;
    QDateEdit* Date_ini = nullptr;
    QLabel* Label4 = nullptr;
    QDateEdit* Date_fin = nullptr;
    ListBox* ListaBox = nullptr;
};
