#pragma once
// The lot list (LotCount, LotLines, LotNumbers) rebuilt from the archive in use.
#include "storage/TLotList.h"
#include "storage/TProgramList.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class Dataset;
class LotArchiveFile;
class QLineEdit;
class ListBox;

// What a filtered list keeps: the producer code exactly (empty: every producer), the program number
// (empty: every program), and a date strictly after dateIni and strictly before dateFin.
struct LotListFilter {
    QString producerCode;
    QString programCode;
    QDateTime dateIni;
    QDateTime dateFin;
};

// One fill of a lot list box from the table bolle, read in slices in the order of the lot numbers,
// with only the columns the rows show. The first slice has SliceRows rows; each slice read in under
// GrowMilliseconds makes the next twice as long, up to MaxSliceRows. Start clears the list and
// reads the first slice at once; the further slices are read on later turns of the event loop, so
// the window stays responsive while a long list fills, and Finish reads the rest at once for a
// caller that needs the whole list. Each slice adds its rows to the list box and to
// LotLines/LotNumbers from index 1, and moves LotCount on, so every row shown is a row that can be
// picked; the count edit takes the number listed once the last slice is in. Starting a fill stops
// the one running on the same list box or into the same lot list. A slice that cannot be read is
// told in an error box and ends the fill. Filter texts are compared with the rows as read: they
// never reach a statement.
class LotListFill : public QObject {
    Q_OBJECT
public:
    static constexpr int SliceRows = 2500;
    static constexpr int MaxSliceRows = 20000;
    static constexpr int GrowMilliseconds = 10;
    // A later turn reads slices for up to this long: at least one, and another only while one as
    // long as the last would end within it.
    static constexpr int TurnMilliseconds = 15;

    // The table as it is now, or nullptr when it is closed (asked again before each slice).
    using TableSource = std::function<Dataset*()>;

    // The fill of this list box, made on first use as a child of it.
    static LotListFill& Of(ListBox& list);

    // Stops any fill that writes into this lot list.
    static void StopFillsInto(const TLotList& lotList);

    void Start(TableSource table, const TProgramList& programs, TLotList& lotList, QLineEdit& count,
               const std::optional<LotListFilter>& filter);
    void Finish();
    void Stop();
    bool Running() const { return running_; }

signals:
    // The last slice is in (not after Stop or a failed slice).
    void Finished();

private:
    explicit LotListFill(ListBox& list);
    void ScheduleNext();
    bool ReadSlice();
    void End(bool complete);
    const QString& ProgramName(QStringView code);
    QString ProgramNameOf(const QString& code) const;

    ListBox& list_;
    TableSource table_;
    TProgramList programs_;
    QHash<QString, QString> programNames_;
    bool hasLastProgram_ = false;
    QString lastProgramCode_;
    QString lastProgramName_;
    TLotList* lotList_ = nullptr;
    QPointer<QLineEdit> count_;
    std::optional<LotListFilter> filter_;
    std::optional<int> program_;
    QStringList pending_;
    qint64 lastKey_ = 0;
    bool fromStart_ = true;
    int sliceRows_ = SliceRows;
    qint64 lastSliceMilliseconds_ = 0;
    int read_ = 0;
    int listed_ = 0;
    bool running_ = false;
    quint64 generation_ = 0;
};

// Every row of the table bolle, in table order: entries 1..LotCount of LotLines and LotNumbers,
// the lines also into the list and the count into the count edit. Each line names its program as
// programs lists it. The whole list is read before it returns.
void FillLotListFromTable(Dataset& lots, const TProgramList& programs, TLotList& lotList, ListBox& list,
                          QLineEdit& count);

// Every record of bolle.dat (LoadLotList: LotLines 0..LotCount-1) into the list, with the count;
// a file that cannot be read is told in an error box.
void FillLotListFromFile(const LotArchiveFile& file, TLotList& lotList, ListBox& list, QLineEdit& count);
