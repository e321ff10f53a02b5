#include "console/TMain.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// One entry of the menu tree: a submenu when it has no handler of its own and others name it
// as their parent. Hidden items exist with their names and stay invisible.
struct MenuEntry {
    // The parent is looked up among the submenus already created, so its row must stand above this
    // one and have submenu set. Only submenu rows may leave it empty, because the menu bar branch
    // handles nothing else.
    const char* parent;  // component name of the parent menu; "" for the menu bar
    // Must be unique apart from "-", because it is the key in items_: the caption "&Modifica"
    // occurs three times and only Modifica1, Modifica2 and Modifica3 tell the entries apart. "N5"
    // also makes a separator, but one that can be looked up by its name.
    const char* name;    // component name; "-" for a separator
    // Held as UTF-8, as the accented letter in "T&racciabilità" requires. An ampersand marks the
    // following letter as the keyboard mnemonic.
    const char* caption;
    // Set for a row that other rows name as parent, even if it is hidden. Without it no menu is
    // stored under the name, and its first child would be added through a null pointer.
    bool submenu;
    // Hiding a submenu row hides the whole branch: the three entries under ControlloRemoto1 are
    // marked visible but cannot be reached while their parent is hidden.
    bool visible;
    // The state at start only. Lavorazione and Assistenza1 begin disabled, so their entries cannot
    // be opened from the menus, though most are enabled themselves, until the menu's own action is
    // enabled.
    bool enabled;
};

// Row order is display order within each menu, and a parent always precedes its children. Nesting
// can go deeper than one level: ctrl_rem_menu1 hangs from ControlloRemoto1, that from Assistenza1,
// and that from Servizio1 on the bar. A new command needs a row here and, to do something, an
// entry with the same name in one of the handler tables in BuildMenus.
const MenuEntry kMenus[] = {
    {"", "Programmi", "&Programmi", true, true, true},
    {"Programmi", "Modifica1", "&Modifica", false, true, true},
    {"Programmi", "Nuovo1", "&Nuovo", false, true, true},
    {"Programmi", "Copia1", "Co&pia", false, true, true},
    {"Programmi", "Cancella1", "&Cancella", false, true, true},
    {"Programmi", "Stampa1", "&Stampa", false, true, true},
    {"Programmi", "OpzioniArchivio2", "&Opzioni Archivio", false, true, true},
    {"Programmi", "-", "", false, true, true},
    {"Programmi", "SalvasuUsbPen2", "Salva su &Usb Pen", false, false, true},
    {"Programmi", "AzzeramentoBolle3", "&Azzeramento Programmi", false, true, true},

    {"", "Bolle1", "&Bolle", true, true, true},
    {"Bolle1", "Modifica2", "&Modifica", false, true, true},
    {"Bolle1", "Nuova1", "&Nuova", false, true, true},
    {"Bolle1", "Cancella2", "&Cancella", false, true, true},
    {"Bolle1", "Stampa2", "&Stampa", false, true, true},
    {"Bolle1", "PropArchivio1", "&Opzioni Archivio", false, true, true},
    {"Bolle1", "-", "", false, true, true},
    {"Bolle1", "SalvaarchiviosuFD1", "Salva su &Usb Pen", false, false, true},
    {"Bolle1", "AzzeramentoBolle1", "&Azzeramento Bolle", false, true, true},
    {"Bolle1", "ConvertiaNuovoform1", "Con&verti a Nuovo formato", false, false, true},
    {"Bolle1", "CorrezioneCalibri1", "Correzione Calibri", false, true, true},

    {"", "Produttori1", "Produttori", true, true, true},
    {"Produttori1", "Modifica3", "&Modifica", false, true, true},
    {"Produttori1", "Nuovo2", "&Nuovo", false, true, true},
    {"Produttori1", "cancella3", "&Cancella", false, true, true},
    {"Produttori1", "Stampa4", "&Stampa", false, false, true},
    {"Produttori1", "opzioniArchivio1", "opzioni &Archivio", false, true, true},
    {"Produttori1", "N5", "", false, true, true},
    {"Produttori1", "SalvasuUsbPen1", "Salva su &Usb Pen", false, false, true},
    {"Produttori1", "AzzeramentoBolle2", "&Azzeramento Produttori", false, true, true},

    {"", "Lavorazione", "&Lavorazione", true, true, false},
    {"Lavorazione", "Programma1", "Programma", false, true, true},
    {"Lavorazione", "Dati1", "&Dati", false, true, true},
    {"Lavorazione", "ModificaPU1", "&Modifica P/U", false, true, true},
    {"Lavorazione", "Start1", "&Azzeramento", false, true, true},
    {"Lavorazione", "Totali1", "&Totali ", false, true, true},
    {"Lavorazione", "Costi1", "C&osti", false, false, true},
    {"Lavorazione", "Partita1", "&Fine Lavorazione", false, true, true},
    {"Lavorazione", "Riprende1", "&Riprende Bolla", false, false, true},
    {"Lavorazione", "Controllo1", "&Controllo", false, true, true},
    {"Lavorazione", "Tracciabilita1", "T&racciabilità", false, true, true},
    {"Lavorazione", "Stampa3", "&Stampa", false, true, true},
    {"Lavorazione", "Stampacosti1", "Stampa costi", false, false, true},

    {"", "Servizio1", "&Servizio", true, true, true},
    {"Servizio1", "Assistenza1", "&Assistenza", true, true, false},
    {"Assistenza1", "ControlloCELLE1", "Controllo CE&LLE", false, true, true},
    {"Assistenza1", "Memorizzato1", "&Memorizzato", false, true, true},
    {"Assistenza1", "Calibrazione1", "&Calibrazione", false, true, true},
    {"Assistenza1", "Encoder1", "&Encoder", false, true, true},
    {"Assistenza1", "ControlloTazze1", "Co&ntrollo Tazze", false, true, true},
    {"Assistenza1", "TestMagneti1", "&Test Magneti", false, true, true},
    {"Assistenza1", "Oscilloscopio1", "&Oscilloscopio", false, true, true},
    {"Assistenza1", "TabellaTara1", "Ta&bella Tara", false, true, true},
    {"Assistenza1", "ResetCentralina1", "&Reset Centralina", false, true, true},
    {"Assistenza1", "ConteggioTazze1", "Conteggio Tazze", false, true, true},
    {"Assistenza1", "FaseCatena1", "Fase Catena", false, false, false},
    {"Assistenza1", "ControlloRemoto1", "Controllo Remoto", true, false, false},
    {"ControlloRemoto1", "ctrl_rem_menu1", "Settaggi", false, true, true},
    {"ControlloRemoto1", "ctrl_rem_menu2", "Connesione", false, true, true},
    {"ControlloRemoto1", "ctrl_rem_menu3", "Disconnetti", false, true, true},
    {"Servizio1", "Installazione1", "&Installazione", true, true, true},
    {"Installazione1", "Impostazione1", "&Calibratrice", false, true, true},
    {"Installazione1", "Programma2", "&Programma", false, true, true},
    {"Installazione1", "Azienda1", "&Azienda", false, true, true},
    {"Installazione1", "Costi2", "C&osti", false, false, true},
    {"Installazione1", "CalibrazionePianta1", "Calibrazione Pianta", false, true, true},
    {"Installazione1", "uploadfirmware", "Upload Firmware", false, false, true},
    {"Installazione1", "Salvasu1", "Salva su .......", false, false, true},
    {"Installazione1", "RipristinadaCDROM1", "Ripris&tina da CDROM/....", false, false, true},

    {"", "Aiuto2", "&Aiuto", true, true, true},
    {"Aiuto2", "Aiuto1", "&Aiuto", false, true, true},
    {"Aiuto2", "Informazioni1", "&Informazioni", false, true, true},
    {"Aiuto2", "ControlloAggiornamenti1", "&Controllo Aggiornamenti", false, true, true},
    {"Aiuto2", "AccessoriOnLine1", "Accessori &On-Line", false, true, true},

    {"", "Fine1", "&Fine", true, true, true},
    {"Fine1", "Fine", "&Fine", false, true, true},
};

// The function keys of the run menu's items: shown by the menu beside the caption; the key
// itself reaches the command through keyPressEvent, whatever the state of the menus.
const std::pair<const char*, Qt::Key> kFunctionKeys[] = {{"Programma1", Qt::Key_F2},
                                                         {"Dati1", Qt::Key_F3},
                                                         {"ModificaPU1", Qt::Key_F6},
                                                         {"Start1", Qt::Key_F8},
                                                         {"Partita1", Qt::Key_F9}};

}  // namespace

void TMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& e : kMenus) {
        const QString parentName = QString::fromLatin1(e.parent);
        const QString name = QString::fromLatin1(e.name);
        QMenu* parent = parentName.isEmpty() ? nullptr : menus.value(parentName);
        if (name == QLatin1String("-") || name == QLatin1String("N5")) {
            QAction* sep = parent->addSeparator();
            if (name == QLatin1String("N5")) {
                sep->setObjectName(name);
                items_.insert(name, sep);
            }
            continue;
        }
        const QString caption = QString::fromUtf8(e.caption);
        QAction* action;
        if (e.submenu) {
            QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(name, menu);
            action = menu->menuAction();
        } else {
            action = parent->addAction(caption);
        }
        action->setObjectName(name);
        items_.insert(name, action);
        action->setVisible(e.visible);
        action->setEnabled(e.enabled);
    }
    for (const auto& [name, key] : kFunctionKeys) {
        QAction* action = items_.value(QString::fromLatin1(name));
        action->setShortcut(QKeySequence(key));
        // Only the open menu takes the key as a shortcut; elsewhere keyPressEvent has it.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    Lavorazione = menus.value(QStringLiteral("Lavorazione"));
    Assistenza1 = menus.value(QStringLiteral("Assistenza1"));
    Produttori1 = menus.value(QStringLiteral("Produttori1"));

    using Handler = std::pair<const char*, void (TMain::*)()>;
    const Handler runHandlers[] = {
        {"Start1", &TMain::Start1Click},
        {"Totali1", &TMain::Totali1Click},
        {"Costi1", &TMain::Costi1Click},
        {"Partita1", &TMain::Partita1Click},
        {"Tracciabilita1", &TMain::Tracciabilita1Click},
        {"uploadfirmware", &TMain::uploadfirmwareClick},
        {"Fine", &TMain::FineClick},
        {"Stampa3", &TMain::Stampa3Click},
        {"Stampacosti1", &TMain::Stampacosti1Click},
        {"ResetCentralina1", &TMain::ResetCentralina1Click},
        {"Aiuto1", &TMain::Aiuto1Click},
        {"Informazioni1", &TMain::Informazioni1Click},
        {"ControlloAggiornamenti1", &TMain::ControlloAggiornamenti1Click},
        {"AccessoriOnLine1", &TMain::AccessoriOnLine1Click},
    };
    // The program menu and the run menu's program commands.
    const Handler programHandlers[] = {
        {"Modifica1", &TMain::Modifica1Click},   {"Nuovo1", &TMain::Nuovo1Click},
        {"Copia1", &TMain::Copia1Click},         {"Cancella1", &TMain::Cancella1Click},
        {"Programma1", &TMain::Programma1Click}, {"ModificaPU1", &TMain::ModificaPU1Click},
        {"Stampa1", &TMain::Stampa1Click},
    };
    // The lot and producer menus and the run menu's lot commands.
    const Handler lotHandlers[] = {
        {"Dati1", &TMain::Dati1Click},         {"Riprende1", &TMain::Riprende1Click},
        {"Modifica2", &TMain::Modifica2Click}, {"Nuova1", &TMain::Nuova1Click},
        {"Cancella2", &TMain::Cancella2Click}, {"Stampa2", &TMain::Stampa2Click},
        {"Modifica3", &TMain::Modifica3Click}, {"Nuovo2", &TMain::Nuovo2Click},
        {"cancella3", &TMain::cancella3Click}, {"Stampa4", &TMain::Stampa4Click},
    };
    // The service tools.
    const Handler serviceHandlers[] = {
        {"ControlloCELLE1", &TMain::ControlloCELLE1Click}, {"Memorizzato1", &TMain::Memorizzato1Click},
        {"Calibrazione1", &TMain::Calibrazione1Click},     {"Encoder1", &TMain::Encoder1Click},
        {"ControlloTazze1", &TMain::ControlloTazze1Click}, {"TestMagneti1", &TMain::TestMagneti1Click},
        {"Controllo1", &TMain::Controllo1Click},           {"ConteggioTazze1", &TMain::ConteggioTazze1Click},
        {"TabellaTara1", &TMain::TabellaTara1Click},       {"Oscilloscopio1", &TMain::Oscilloscopio1Click},
    };
    // The set-up dialogs.
    const Handler setupHandlers[] = {
        {"Impostazione1", &TMain::Impostazione1Click},
        {"Programma2", &TMain::Programma2Click},
        {"Azienda1", &TMain::Azienda1Click},
        {"Costi2", &TMain::Costi2Click},
        {"CalibrazionePianta1", &TMain::CalibrazionePianta1Click},
        {"CorrezioneCalibri1", &TMain::CorrezioneCalibri1Click},
    };
    // The archive menus.
    const Handler archiveHandlers[] = {
        {"PropArchivio1", &TMain::PropArchivio1Click},
        {"OpzioniArchivio2", &TMain::OpzioniArchivio2Click},
        {"opzioniArchivio1", &TMain::opzioniArchivio1Click},
        {"AzzeramentoBolle1", &TMain::AzzeramentoBolle1Click},
        {"AzzeramentoBolle2", &TMain::AzzeramentoBolle2Click},
        {"AzzeramentoBolle3", &TMain::AzzeramentoBolle3Click},
        {"SalvaarchiviosuFD1", &TMain::SalvaarchiviosuFD1Click},
        {"SalvasuUsbPen1", &TMain::SalvasuUsbPen1Click},
        {"SalvasuUsbPen2", &TMain::SalvasuUsbPen2Click},
        {"Salvasu1", &TMain::Salvasu1Click},
        {"RipristinadaCDROM1", &TMain::RipristinadaCDROM1Click},
        {"ConvertiaNuovoform1", &TMain::ConvertiaNuovoform1Click},
    };
    auto wire = [this](const Handler* begin, const Handler* end) {
        for (const Handler* h = begin; h != end; ++h)
            if (h->second)
                connect(Item(QString::fromLatin1(h->first)), &QAction::triggered, this, h->second);
    };
    wire(std::begin(runHandlers), std::end(runHandlers));
    wire(std::begin(programHandlers), std::end(programHandlers));
    wire(std::begin(lotHandlers), std::end(lotHandlers));
    wire(std::begin(serviceHandlers), std::end(serviceHandlers));
    wire(std::begin(setupHandlers), std::end(setupHandlers));
    wire(std::begin(archiveHandlers), std::end(archiveHandlers));
}
