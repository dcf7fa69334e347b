#pragma once

#include "platform/ado/connection.h"

#include <QString>

// The program's shared state. Every global starts as the empty text, False,
// 0 or a closed connection; the start procedure and the settings load fill
// them, the settings and utility windows change them while the program runs,
// everything else only reads them.

namespace ModIni {

extern QString PathDb;        // full path of the current database file
extern bool NuovoDb;          // a database was just created from the template: its first-run steps are due
extern QString PathDbNuovo;   // the path typed or chosen while choosing the database

} // namespace ModIni

namespace ModGlobali {

// The one connection of the program, open from the start to the exit.
extern ado::Connection Connessione;

extern QString LoginUtente;          // empty when nobody logged in
extern long LivelloUtente;           // 0 none yet, 1 view and print, 2 all but users, 3 administrator
extern QString OperazioneCorrente;   // working mode of the window being opened: "ins", "mod", "vis"

extern long ANNOMIN;                 // lowest and highest ANNO of NUMERAZIONE
extern long ANNOMAX;

// Copies of the settings row IMPOSTAZIONI.
extern QString PAESE;
extern QString REGIONE;
extern QString PROVINCIA;
extern QString COMUNE;
extern QString IVA;
extern bool SCONTO_CLIENTE;
extern bool MODPAG_CLIENTE;
extern bool NO_LOGIN;
extern bool STM_TESTO_LOGO;
extern bool CTR_PIVA;
extern bool CTR_COD_FISC;
extern QString PERIODO_SCADENZARIO;  // "m" month, "s" week, otherwise a number of days
extern bool VIS_SCADENZARIO;
extern bool TROVA_DATI_COMUNE;
extern bool APRI_GEST_COMUNI;
extern QString STM_COMUNE;
extern QString DirFileAllegati;      // from the INI file
extern QString DirFileOrig;          // from the INI file
extern bool SALVA_IMPO_FORM;
extern bool PULIZIABCK;
extern long NBCK;                    // -1: the backup clean-up is unavailable

// The number of windows loaded while no child window is open.
extern long NumFormBase;

} // namespace ModGlobali
