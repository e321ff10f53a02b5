#include "console/AppForms.h"

#include "console/TAboutBox.h"
#include "console/TMain.h"
#include "console/Tupload_firmware.h"
#include "lots/TListaBolle.h"
#include "lots/TModDati.h"
#include "lots/TNewBolla.h"
#include "lots/TNewProduttore.h"
#include "lots/TOptionArchivio.h"
#include "programs/TListaProgrammi.h"
#include "programs/TNewProgram.h"
#include "setup/TCalibCorret.h"
#include "setup/TCalibrazione_Linee.h"
#include "setup/TConteggioTaz.h"
#include "setup/TContrCal.h"
#include "setup/TImpAzienda.h"
#include "setup/TImpCosti.h"
#include "setup/TInstallazione.h"
#include "setup/TParProg.h"
#include "setup/TTestCelle.h"
#include "setup/TTestEncoder.h"
#include "setup/TTestMagneti.h"
#include "setup/TTestMem.h"
#include "setup/TTestOscilloscopio.h"
#include "setup/TTestTazzeVuote.h"
#include "setup/TTrasfView.h"
#include "setup/Tcalimgplani.h"
#include "setup/Tpasswd.h"
#include "setup/Ttabtara.h"

AppForms::AppForms(TMain& main)
    : NewProgram(std::make_unique<TNewProgram>(&main)),
      ListaBolle(std::make_unique<TListaBolle>(&main)),
      TestCelle(std::make_unique<TTestCelle>(&main)),
      TestMem(std::make_unique<TTestMem>(&main)),
      Installazione(std::make_unique<TInstallazione>(&main)),
      Calibrazione_Linee(std::make_unique<TCalibrazione_Linee>(&main)),
      TestEncoder(std::make_unique<TTestEncoder>(&main)),
      TestMagneti(std::make_unique<TTestMagneti>(&main)),
      TestTazzeVuote(std::make_unique<TTestTazzeVuote>(&main)),
      TestOscilloscopio(std::make_unique<TTestOscilloscopio>(&main)),
      ImpAzienda(std::make_unique<TImpAzienda>(&main)),
      ImpCosti(std::make_unique<TImpCosti>(&main)),
      NewBolla(std::make_unique<TNewBolla>(main.State(), &main)),
      AboutBox(std::make_unique<TAboutBox>(&main)),
      ModDati(std::make_unique<TModDati>(main.State().Producers, &main)),
      ContrCal(std::make_unique<TContrCal>(&main)),
      ParProg(std::make_unique<TParProg>(&main)),
      passwd(std::make_unique<Tpasswd>(&main)),
      tabtara(std::make_unique<Ttabtara>(&main)),
      TrasfView(std::make_unique<TTrasfView>(&main)),
      calimgplani(std::make_unique<Tcalimgplani>(&main)),
      OptionArchivio(std::make_unique<TOptionArchivio>(&main)),
      upload_firmware(std::make_unique<Tupload_firmware>(&main)),
      ConteggioTaz(std::make_unique<TConteggioTaz>(&main)),
      NewProduttore(std::make_unique<TNewProduttore>(&main)),
      ListaProgrammi(std::make_unique<TListaProgrammi>(&main)),
      CalibCorret(std::make_unique<TCalibCorret>(&main))
{
    TMainForms& f = main.Forms;
    f.ParProg = ParProg.get();
    f.Installazione = Installazione.get();
    f.calimgplani = calimgplani.get();
    f.Calibrazione_Linee = Calibrazione_Linee.get();
    f.TestTazzeVuote = TestTazzeVuote.get();
    f.CalibCorret = CalibCorret.get();
    f.NewProgram = NewProgram.get();
    f.NewBolla = NewBolla.get();
    f.ImpCosti = ImpCosti.get();
    f.ImpAzienda = ImpAzienda.get();
    f.passwd = passwd.get();
    f.ModDati = ModDati.get();
    f.ListaProgrammi = ListaProgrammi.get();
    f.ListaBolle = ListaBolle.get();
    f.AboutBox = AboutBox.get();
    f.upload_firmware = upload_firmware.get();
    f.TestCelle = TestCelle.get();
    f.tabtara = tabtara.get();
    f.TrasfView = TrasfView.get();
    f.TestMem = TestMem.get();
    f.TestEncoder = TestEncoder.get();
    f.TestMagneti = TestMagneti.get();
    f.TestOscilloscopio = TestOscilloscopio.get();
    f.ConteggioTaz = ConteggioTaz.get();
    f.NewProduttore = NewProduttore.get();
    f.ContrCal = ContrCal.get();
    f.OptionArchivio = OptionArchivio.get();
}

// Defaulted here because unique_ptr can only delete a complete type. The forms go in reverse order
// of declaration, CalibCorret first, and the pointers in main.Forms are not reset.
AppForms::~AppForms() = default;
