/*
 * Gathers pointers to the program's forms in one struct, so that the main window's code can reach
 * each form through it. The forms are only declared here, so a source file that uses a form's
 * members must include that form's own header.
 */
#pragma once
// The long-lived forms the main window reads and fills; the program body creates them after TMain.
class TAboutBox;
class TCalibCorret;
class TConteggioTaz;
class TCalibrazione_Linee;
class TContrCal;
class TImpAzienda;
class TImpCosti;
class TInstallazione;
class TListaBolle;
class TListaProgrammi;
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
class Tcalimgplani;
class Tpasswd;
class Tupload_firmware;
class Ttabtara;
class TTrasfView;

// The struct never deletes a form: the pointers are plain and start null, so code that may run
// before a form exists tests its pointer first, as the cup count and firmware upload do.
struct TMainForms {
    TParProg* ParProg = nullptr;
    TInstallazione* Installazione = nullptr;
    Tcalimgplani* calimgplani = nullptr;
    TCalibrazione_Linee* Calibrazione_Linee = nullptr;
    TTestTazzeVuote* TestTazzeVuote = nullptr;
    TCalibCorret* CalibCorret = nullptr;
    TNewProgram* NewProgram = nullptr;
    TNewBolla* NewBolla = nullptr;
    TImpCosti* ImpCosti = nullptr;
    TImpAzienda* ImpAzienda = nullptr;
    Tpasswd* passwd = nullptr;
    // Must be set before a lot ends: storing the lot reads its header from these fields.
    TModDati* ModDati = nullptr;
    TListaProgrammi* ListaProgrammi = nullptr;
    TListaBolle* ListaBolle = nullptr;
    TAboutBox* AboutBox = nullptr;
    Tupload_firmware* upload_firmware = nullptr;
    // The service tools' forms.
    TTestCelle* TestCelle = nullptr;
    TTestMem* TestMem = nullptr;
    TTestEncoder* TestEncoder = nullptr;
    TTestMagneti* TestMagneti = nullptr;
    TTestOscilloscopio* TestOscilloscopio = nullptr;
    TNewProduttore* NewProduttore = nullptr;
    TContrCal* ContrCal = nullptr;
    TConteggioTaz* ConteggioTaz = nullptr;
    Ttabtara* tabtara = nullptr;
    TTrasfView* TrasfView = nullptr;
    TOptionArchivio* OptionArchivio = nullptr;

    // The forms the configuration reader fills.
    bool Complete() const
    {
        // Pointers outside these eight may still be null when this is true, ModDati and
        // ConteggioTaz among them.
        return ParProg && Installazione && calimgplani && Calibrazione_Linee && TestTazzeVuote && CalibCorret &&
               NewProgram && NewBolla;
    }
};
