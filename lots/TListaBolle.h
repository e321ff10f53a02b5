#pragma once
// Lot list "Lista Bolle" with its producer, program and date filters.
#include "lots/LotListFill.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class ListBox;
class QPushButton;

// The lot list's filters as the operator left them: the rows picked (-1 for none) and the days.
struct LotListFilters {
    int ProducerRow = -1;
    int ProgramRow = -1;
    QDate DateIni;
    QDate DateFin;
};

class TListaBolle : public QDialog {
    Q_OBJECT
public:
    explicit TListaBolle(QWidget* parent = nullptr);

    // Set by the main window, which builds the lists: the list again with the filters as they
    // stand, and the whole list.
    std::function<void()> FilterChanged;
    std::function<void()> WholeList;

    // The rows of the filters: the producers' lines, the programs' names.
    void SetProducerRows(const QStringList& rows);
    void ClearProgramRows();
    void AddProgramRow(const QString& name);
    // The days of the date filters.
    void SetDates(const QDate& ini, const QDate& fin);
    LotListFilters Filters() const;
    // No producer, program or lot picked; the filters show the text.
    void ClearPicks(const QString& filterText);

    // The lots listed whole, with their count.
    void ShowLots(const QStringList& lines);
    // A fill of the list from the table bolle started (LotListFill::Start), or read whole at once.
    void StartFill(LotListFill::TableSource table, const TProgramList& programs, TLotList& lotList,
                   const std::optional<LotListFilter>& filter);
    void FillFromTable(Dataset& lots, const TProgramList& programs, TLotList& lotList);
    // The line of a listed lot.
    QString LotLine(int row) const;

    // The list as the print of a lot shows it, with its two options unticked; off puts the
    // texts back and hides the options.
    void SetPrintMode(bool on);
    bool PartChecked() const;
    bool ScartChecked() const;

    // Shown modally: the row of the lot picked, or -1.
    int Pick();

    // Handlers.
    void ListaBoxClick();
    void Button1Click();
    void ProdlistClick();
    void ProgListClick();
    void Date_iniChange();

private:
    struct Controls {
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
    Controls ui_;
    // The texts the print of a lot replaced.
    QString caption_;
    QString prompt_;
    QString count_;
};
