/*
 * Defines the program's shared variables and puts them back to their starting values. The
 * definitions and resetGlobals name the same variables, so one added above needs its line below
 * too, or its old value outlives a reset.
 */
#include "core/globals.h"

#include "core/programstate.h"

namespace ModIni {

QString PathDb;
bool NuovoDb = false;
QString PathDbNuovo;

} // namespace ModIni

namespace ModGlobali {

// Built before main(), in no fixed order against the globals of other source files, so their
// initialisers must not use it.
ado::Connection Connessione;

QString LoginUtente;
long LivelloUtente = 0;
QString OperazioneCorrente;

long ANNOMIN = 0;
long ANNOMAX = 0;

QString PAESE;
QString REGIONE;
QString PROVINCIA;
QString COMUNE;
QString IVA;
bool SCONTO_CLIENTE = false;
bool MODPAG_CLIENTE = false;
bool NO_LOGIN = false;
bool STM_TESTO_LOGO = false;
bool CTR_PIVA = false;
bool CTR_COD_FISC = false;
QString PERIODO_SCADENZARIO;
bool VIS_SCADENZARIO = false;
bool TROVA_DATI_COMUNE = false;
bool APRI_GEST_COMUNI = false;
QString STM_COMUNE;
QString DirFileAllegati;
QString DirFileOrig;
bool SALVA_IMPO_FORM = false;
bool PULIZIABCK = false;
long NBCK = 0;

long NumFormBase = 0;

} // namespace ModGlobali

// Every global starts empty, false or zero.
void core::resetGlobals()
{
    // An open connection is closed before a new, unopened one takes its place.
    if (ModGlobali::Connessione.state() == ado::adStateOpen)
        ModGlobali::Connessione.close();
    ModGlobali::Connessione = ado::Connection();
    ModIni::PathDb = {};
    // Empty braces give each type's own zero: false here, 0 for a long, the empty text for a
    // QString.
    ModIni::NuovoDb = {};
    ModIni::PathDbNuovo = {};
    ModGlobali::LoginUtente = {};
    ModGlobali::LivelloUtente = {};
    ModGlobali::OperazioneCorrente = {};
    ModGlobali::ANNOMIN = {};
    ModGlobali::ANNOMAX = {};
    ModGlobali::PAESE = {};
    ModGlobali::REGIONE = {};
    ModGlobali::PROVINCIA = {};
    ModGlobali::COMUNE = {};
    ModGlobali::IVA = {};
    ModGlobali::SCONTO_CLIENTE = {};
    ModGlobali::MODPAG_CLIENTE = {};
    ModGlobali::NO_LOGIN = {};
    ModGlobali::STM_TESTO_LOGO = {};
    ModGlobali::CTR_PIVA = {};
    ModGlobali::CTR_COD_FISC = {};
    ModGlobali::PERIODO_SCADENZARIO = {};
    ModGlobali::VIS_SCADENZARIO = {};
    ModGlobali::TROVA_DATI_COMUNE = {};
    ModGlobali::APRI_GEST_COMUNI = {};
    ModGlobali::STM_COMUNE = {};
    ModGlobali::DirFileAllegati = {};
    ModGlobali::DirFileOrig = {};
    ModGlobali::SALVA_IMPO_FORM = {};
    ModGlobali::PULIZIABCK = {};
    // Back to 0, not to the -1 that marks the clean-up as unavailable.
    ModGlobali::NBCK = {};
    ModGlobali::NumFormBase = {};
}
