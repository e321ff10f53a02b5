/*
 * Ownership of the dialogs sits in one struct of unique_ptr members, while the main window holds
 * plain pointers to the same objects. Its lifetime therefore bounds theirs: it is created after
 * the TMain and has to outlast the main window's last use of a form. Form types are only declared
 * here, so including this header does not pull in the dialogs' own headers.
 */
#pragma once
// The long-lived dialog forms of the program, created once after the main window, in the order
// the program body creates them, and handed to the main window.
#include <memory>

class TAboutBox;
class TCalibCorret;
class TCalibrazione_Linee;
class TConteggioTaz;
class TContrCal;
class TImpAzienda;
class TImpCosti;
class TInstallazione;
class TListaBolle;
class TListaProgrammi;
class TMain;
class TModDati;
class TNewBolla;
class TNewProduttore;
class TNewProgram;
class TOptionArchivio;
class TParProg;
class TTestCelle;
class TTestEncoder;
class TTestMagneti;
class TTestMem;
class TTestOscilloscopio;
class TTestTazzeVuote;
class TTrasfView;
class Tcalimgplani;
class Tpasswd;
class Ttabtara;
class Tupload_firmware;

// Copying is deleted, and with the declared destructor no move is generated either, so the forms
// stay with the object that registered them.
struct AppForms {
    explicit AppForms(TMain& main);
    ~AppForms();
    AppForms(const AppForms&) = delete;
    AppForms& operator=(const AppForms&) = delete;

    // Declaration order is construction order, and its reverse is the order of destruction.
    std::unique_ptr<TNewProgram> NewProgram;
    std::unique_ptr<TListaBolle> ListaBolle;
    std::unique_ptr<TTestCelle> TestCelle;
    std::unique_ptr<TTestMem> TestMem;
    std::unique_ptr<TInstallazione> Installazione;
    std::unique_ptr<TCalibrazione_Linee> Calibrazione_Linee;
    std::unique_ptr<TTestEncoder> TestEncoder;
    std::unique_ptr<TTestMagneti> TestMagneti;
    std::unique_ptr<TTestTazzeVuote> TestTazzeVuote;
    std::unique_ptr<TTestOscilloscopio> TestOscilloscopio;
    std::unique_ptr<TImpAzienda> ImpAzienda;
    std::unique_ptr<TImpCosti> ImpCosti;
    std::unique_ptr<TNewBolla> NewBolla;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TModDati> ModDati;
    std::unique_ptr<TContrCal> ContrCal;
    std::unique_ptr<TParProg> ParProg;
    std::unique_ptr<Tpasswd> passwd;
    std::unique_ptr<Ttabtara> tabtara;
    std::unique_ptr<TTrasfView> TrasfView;
    std::unique_ptr<Tcalimgplani> calimgplani;
    std::unique_ptr<TOptionArchivio> OptionArchivio;
    std::unique_ptr<Tupload_firmware> upload_firmware;
    std::unique_ptr<TConteggioTaz> ConteggioTaz;
    std::unique_ptr<TNewProduttore> NewProduttore;
    std::unique_ptr<TListaProgrammi> ListaProgrammi;
    std::unique_ptr<TCalibCorret> CalibCorret;
};
