#include "core/globals.h"

namespace ModIni {

QString PathDb;
bool NuovoDb = false;
QString PathDbNuovo;

} // namespace ModIni

namespace ModGlobali {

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
